#include "main_window/PellumUpdate.h"

namespace korvane {

bool PellumUpdate::operator==(const PellumUpdate& other) const {
    return version == other.version && downloadURL == other.downloadURL;
}

}  // namespace korvane
