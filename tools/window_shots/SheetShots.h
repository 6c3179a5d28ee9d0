#pragma once

#include <QList>

#include "tools/window_shots/ShotState.h"

namespace korvane::shots {

// The sheets over realistic data (the tests' samples).
QList<State> sheetStates();

}  // namespace korvane::shots
