#pragma once

#include <QList>

namespace korvane::test {

// The processes this test process started that are still there (zombies not counted).
QList<qint64> childProcesses();

}  // namespace korvane::test
