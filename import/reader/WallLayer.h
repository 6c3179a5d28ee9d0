#pragma once

#include <QString>

namespace korvane::reader {

// How one layer of a reader's wall went up. A kernel without the feature leaves the reader
// running without that layer; a refusal by a kernel that has it is a fault of the wall itself.
struct WallLayer {
    enum class State { inPlace, notInKernel, refused };
    State state = State::notInKernel;
    QString reason;  // why the layer is not in place; empty when it is
};

}  // namespace korvane::reader
