#pragma once

#include <QList>

#include "store/Database.h"

namespace korvane::samples {

// The databases the crash test's child saves in turn: of different sizes, so a kill can land in
// any step of a save of a large or a small document.
QList<Database> crashDatabases();

}  // namespace korvane::samples
