#include "import/recognition/RecognitionThreads.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace korvane {

void restartWithOneRecognitionThread(char** argv) {
    if (std::getenv("OMP_THREAD_LIMIT") != nullptr) {
        return;
    }
    ::setenv("OMP_THREAD_LIMIT", "1", 1);
    // The running program itself, whatever argv[0] says; by its own path rather than
    // /proc/self/exe, which would rename the process "exe".
    char program[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    ::execv(length > 0 ? program : "/proc/self/exe", argv);
    std::fprintf(stderr, "cannot start again with one recognition thread: %s\n",
                 std::strerror(errno));
    std::exit(1);
}

}  // namespace korvane
