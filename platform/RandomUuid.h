#pragma once

#include <QUuid>

namespace korvane {

// A random (version 4) identifier from one generator seeded from the system and shared safely by
// every thread. Asking the system for every identifier costs about a microsecond, which shows when
// an import makes hundreds of thousands of entries; ids from a fixed seed would repeat across runs.
QUuid makeRandomUuid();

}  // namespace korvane
