#pragma once

#include "import/reader/WallLayer.h"

namespace korvane::reader {

// Installs, on every thread of the process and for good, a system-call filter that kills the
// process on the calls only an exploit needs: opening sockets, connecting and binding; running
// another program; making a new process (a thread is still made); tracing or reading another
// process's memory; and signalling any process but this one. `clone3` answers ENOSYS, so the C
// library makes its threads with `clone`, whose flags the filter can read; io_uring answers
// ENOSYS too, as its rings would carry socket calls past the filter. Every other call passes:
// the file system is shut by the Landlock layer, and a list of what may pass would break on the
// next library update.
//
// Needs no_new_privs.
WallLayer installSyscallKillList();

}  // namespace korvane::reader
