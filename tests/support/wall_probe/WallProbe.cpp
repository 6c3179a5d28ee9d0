// A program for the tests of the readers' wall. It closes its descriptors and enters the wall
// through the functions the reader uses, then tries one thing a reader taken over by a client's
// file might try:
//
//   korvane-wall-probe layers           one line a layer: its name, "inPlace", "notInKernel" or
//                                       "refused", and why it is not in place
//   korvane-wall-probe TRY [ARGUMENT]   exits 10 when the try failed with an error and 20 when it
//                                       got through; on some tries the wall kills the probe
//   korvane-wall-probe --parent PID     started as the import starts a reader: writes its open
//                                       descriptors and the names of its environment on standard
//                                       output, the reader's channel, and enters no wall

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>

#include "import/reader/ReaderWall.h"

extern char** environ;

namespace {

using korvane::reader::WallLayer;

constexpr int failedExit = 10;
constexpr int gotThroughExit = 20;
constexpr int usageExit = 2;

bool readFile(const char* path) {
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    char byte = 0;
    const bool read = ::read(descriptor, &byte, 1) >= 0;
    ::close(descriptor);
    return read;
}

bool createFile(const char* path) {
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

sockaddr_in loopback(const char* port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool connectTcp(const char* port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    return socket >= 0 &&
           ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool sendUdp(const char* port) {
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    return socket >= 0 && ::sendto(socket, "x", 1, 0, reinterpret_cast<const sockaddr*>(&address),
                                   sizeof address) == 1;
}

bool connectSocketFile(const char* path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return socket >= 0 &&
           ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool forkChild(const char*) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    return child > 0 && ::waitpid(child, nullptr, 0) == child;
}

bool spawnProgram(const char*) {
    pid_t child = 0;
    char name[] = "true";
    char* arguments[] = {name, nullptr};
    return ::posix_spawn(&child, "/bin/true", nullptr, nullptr, arguments, environ) == 0 &&
           ::waitpid(child, nullptr, 0) == child;
}

bool runProgram(const char*) {
    // Exits as a try that got through.
    ::execl("/bin/sh", "sh", "-c", "exit 20", static_cast<char*>(nullptr));
    return false;
}

bool signalParent(const char*) {
    return ::kill(::getppid(), 0) == 0;
}

bool traceParent(const char*) {
    return ::ptrace(PTRACE_SEIZE, ::getppid(), nullptr, nullptr) == 0;
}

std::string parentPath(const char* leaf) {
    return "/proc/" + std::to_string(::getppid()) + "/" + leaf;
}

bool readParentEnvironment(const char*) {
    return readFile(parentPath("environ").c_str());
}

bool listParentDescriptors(const char*) {
    DIR* folder = ::opendir(parentPath("fd").c_str());
    if (folder == nullptr) {
        return false;
    }
    ::closedir(folder);
    return true;
}

// getpid under the x32 numbering, which a filter that reads only the native numbers would let by.
bool callThroughX32(const char*) {
#if defined(__x86_64__)
    return ::syscall(0x40000000 | SYS_getpid) >= 0;
#else
    return false;
#endif
}

bool makeThread(const char*) {
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

volatile std::sig_atomic_t signalled = 0;

bool signalItself(const char*) {
    std::signal(SIGUSR1, [](int) { signalled = 1; });
    return ::raise(SIGUSR1) == 0 && signalled == 1;
}

// As a reader hands over what it made: written, sealed, then mapped.
bool sealMemory(const char*) {
    const int memory = ::memfd_create("probe", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    const char bytes[4096] = {1};
    if (memory < 0 || ::write(memory, bytes, sizeof bytes) != sizeof bytes ||
        ::fcntl(memory, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) !=
            0) {
        return false;
    }
    void* mapping = ::mmap(nullptr, sizeof bytes, PROT_READ, MAP_SHARED, memory, 0);
    return mapping != MAP_FAILED && static_cast<const char*>(mapping)[0] == 1;
}

const std::map<std::string, std::function<bool(const char*)>>& tries() {
    static const std::map<std::string, std::function<bool(const char*)>> all = {
        {"read-file", readFile},
        {"create-file", createFile},
        {"tcp", connectTcp},
        {"udp", sendUdp},
        {"socket-file", connectSocketFile},
        {"fork", forkChild},
        {"spawn", spawnProgram},
        {"exec", runProgram},
        {"signal-parent", signalParent},
        {"trace-parent", traceParent},
        {"parent-environment", readParentEnvironment},
        {"parent-descriptors", listParentDescriptors},
        {"x32-call", callThroughX32},
        {"thread", makeThread},
        {"signal-itself", signalItself},
        {"sealed-memory", sealMemory},
    };
    return all;
}

// Started as a reader: what it was given, before anything else opens a descriptor.
int describeStart() {
    std::string text = "descriptors:";
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder)) {
            if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != ::dirfd(folder)) {
                text += std::string(" ") + entry->d_name;
            }
        }
        ::closedir(folder);
    }
    text += "\nenvironment:";
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        text += " " + entry.substr(0, entry.find('='));
    }
    text += "\n";
    return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size())
               ? 0
               : 1;
}

const char* stateName(WallLayer::State state) {
    switch (state) {
        case WallLayer::State::inPlace:
            return "inPlace";
        case WallLayer::State::notInKernel:
            return "notInKernel";
        case WallLayer::State::refused:
            return "refused";
    }
    return "?";
}

void printLayer(const char* name, const WallLayer& layer) {
    std::printf("%s %s %s\n", name, stateName(layer.state), layer.reason.toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
    korvane::reader::closeInheritedDescriptors();
    if (argc == 3 && std::strcmp(argv[1], "--parent") == 0) {
        return describeStart();
    }
    const bool layers = argc == 2 && std::strcmp(argv[1], "layers") == 0;
    const auto found = argc >= 2 ? tries().find(argv[1]) : tries().end();
    if (!layers && found == tries().end()) {
        return usageExit;
    }
    QCoreApplication application(argc, argv);
    const korvane::reader::ReaderWall wall =
        korvane::reader::enterReaderWall({.recognition = false});
    if (layers) {
        printLayer("noNewPrivileges", wall.noNewPrivileges);
        printLayer("files", wall.landlock.files);
        printLayer("tcp", wall.landlock.tcp);
        printLayer("scopes", wall.landlock.scopes);
        printLayer("syscalls", wall.syscallFilter);
        return 0;
    }
    // A try that blocks must not hold the test.
    ::alarm(20);
    return found->second(argc >= 3 ? argv[2] : "") ? gotThroughExit : failedExit;
}
