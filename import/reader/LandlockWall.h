#pragma once

#include <QStringList>

#include "import/reader/WallLayer.h"

namespace korvane::reader {

// What the Landlock layer of a reader's wall shuts, each part as far as the kernel's Landlock
// version has it.
struct LandlockWall {
    int version = 0;   // the kernel's Landlock ABI; 0 without Landlock
    WallLayer files;   // every file-system access but reading below the paths given
    WallLayer tcp;     // binding and connecting TCP sockets (version 4)
    WallLayer scopes;  // signals and abstract sockets to processes outside the wall (version 6)
};

// Restricts the process, for good, to reading files below `readablePaths` (those that do not
// exist are left out), with no TCP and no signals to other processes. Needs no_new_privs.
LandlockWall enterLandlock(const QStringList& readablePaths);

}  // namespace korvane::reader
