#pragma once

#include <QStringList>

#include "import/reader/LandlockWall.h"
#include "import/reader/ReaderWarmUp.h"
#include "import/reader/WallLayer.h"

// A reader process reads a client's file, which may be made to take it over. Its wall leaves
// such a file nothing the user could do: no file but what the reader still reads, no network,
// no other program, no new process and no other process to trace or signal.
namespace korvane::reader {

// Which layers of the wall went up.
struct ReaderWall {
    WallLayer noNewPrivileges;
    LandlockWall landlock;
    WallLayer syscallFilter;

    // Why each layer that is not in place is not, refusals and what the kernel lacks alike.
    QStringList missing() const { return reasons(false); }
    // The reasons of the layers a kernel that has them refused.
    QStringList refused() const { return reasons(true); }

private:
    QStringList reasons(bool refusedOnly) const;
};

// Closes every descriptor but standard input, output and error. The first thing a reader does:
// whatever a launcher left open to the application must not reach the code that reads a
// client's file. (The pipe on which the starting QProcess waits for exec closes on exec.)
void closeInheritedDescriptors();

// Loads what the process will need (warmUpReader), then walls it in for good: no_new_privs, a
// Landlock ruleset that leaves only reading the libraries, plug-ins, fonts and, when recognition
// is used, the recognition models, with no TCP and no signals out; and a filter that kills the
// process on the calls only an exploit needs (installSyscallKillList). A layer the kernel lacks
// is left out and the reader runs on without it. Call while the process is single-threaded,
// before it reads a job.
ReaderWall enterReaderWall(const ReaderNeeds& needs);

}  // namespace korvane::reader
