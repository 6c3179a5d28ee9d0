#pragma once

#include <optional>

#include <QString>

namespace korvane {

// The default store folder: "VastrelStore" in the user's data folder; none when the system
// names no data folder. The repository and the one-instance lock both use this folder.
std::optional<QString> defaultStoreRoot();

}  // namespace korvane
