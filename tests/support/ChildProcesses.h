#pragma once

#include <QList>

namespace korvane::test {

// The processes whose parent is `parent` and that have not ended (zombies left out).
QList<qint64> childProcessesOf(qint64 parent);

// The processes this test process started that are still there.
QList<qint64> childProcesses();

// True while the process exists and is not a zombie.
bool processRuns(qint64 pid);

}  // namespace korvane::test
