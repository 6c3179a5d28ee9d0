#include "import/reader/SyscallKillList.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/SystemError.h"

namespace korvane::reader {

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t nativeArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t nativeArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t nativeArchitecture = 0;
#endif

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the filter reads the low half of an argument at its own address");

constexpr std::uint32_t killProcess = SECCOMP_RET_KILL_PROCESS;
constexpr std::uint32_t allow = SECCOMP_RET_ALLOW;
constexpr std::uint32_t noSuchCall = SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA);

// The kernel reads only the low half of the first argument of the calls checked here: the flags
// of clone, the target of the signal calls.
constexpr std::uint32_t firstArgument = offsetof(seccomp_data, args);

class FilterProgram {
public:
    void load(std::uint32_t offset) {
        m_code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
    }
    void answer(std::uint32_t action) { m_code.push_back(BPF_STMT(BPF_RET | BPF_K, action)); }
    void jump(std::uint16_t test, std::uint32_t value, std::uint8_t whenTrue,
              std::uint8_t whenFalse) {
        m_code.push_back(BPF_JUMP(BPF_JMP | test | BPF_K, value, whenTrue, whenFalse));
    }

    // With the call's number loaded: answers `action` for that call.
    void answerCall(long call, std::uint32_t action) {
        jump(BPF_JEQ, static_cast<std::uint32_t>(call), 0, 1);
        answer(action);
    }
    // With the call's number loaded: for that call, allows it when its first argument passes
    // `test` against `value` (BPF_JSET: has the flag; BPF_JEQ: equals it), and kills the
    // process when it does not.
    void allowCallWhenFirstArgument(long call, std::uint16_t test, std::uint32_t value) {
        jump(BPF_JEQ, static_cast<std::uint32_t>(call), 0, 4);
        load(firstArgument);
        jump(test, value, 0, 1);
        answer(allow);
        answer(killProcess);
    }

    sock_fprog program() { return {static_cast<unsigned short>(m_code.size()), m_code.data()}; }

private:
    std::vector<sock_filter> m_code;
};

FilterProgram killList(std::uint32_t self) {
    FilterProgram filter;
    // A call made through another architecture's numbering would pass every check below.
    filter.load(offsetof(seccomp_data, arch));
    filter.jump(BPF_JEQ, nativeArchitecture, 1, 0);
    filter.answer(killProcess);
    filter.load(offsetof(seccomp_data, nr));
#if defined(__x86_64__)
    // The same calls under the x32 numbers.
    filter.jump(BPF_JGE, __X32_SYSCALL_BIT, 0, 1);
    filter.answer(killProcess);
#endif
    filter.answerCall(__NR_clone3, noSuchCall);
    filter.answerCall(__NR_io_uring_setup, noSuchCall);
    for (const long call : {__NR_socket, __NR_connect, __NR_bind, __NR_execve, __NR_execveat,
#ifdef __NR_fork
                            __NR_fork,
#endif
#ifdef __NR_vfork
                            __NR_vfork,
#endif
                            __NR_ptrace, __NR_process_vm_readv, __NR_process_vm_writev}) {
        filter.answerCall(call, killProcess);
    }
    filter.allowCallWhenFirstArgument(__NR_clone, BPF_JSET, CLONE_THREAD);
    // pidfd_open is the way to every other pidfd_ call on another process.
    for (const long call : {__NR_kill, __NR_tkill, __NR_tgkill, __NR_rt_sigqueueinfo,
                            __NR_rt_tgsigqueueinfo, __NR_pidfd_open}) {
        filter.allowCallWhenFirstArgument(call, BPF_JEQ, self);
    }
    filter.answer(allow);
    return filter;
}

}  // namespace

WallLayer installSyscallKillList() {
    if (nativeArchitecture == 0) {
        return {WallLayer::State::notInKernel,
                QStringLiteral("no system-call filter is written for this architecture")};
    }
    // Answers EINVAL only where the kernel was built without filters.
    if (::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0) {
        return {WallLayer::State::notInKernel,
                QStringLiteral("the kernel has no system-call filters")};
    }
    FilterProgram filter = killList(static_cast<std::uint32_t>(::getpid()));
    sock_fprog program = filter.program();
    const long result =
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program);
    if (result == 0) {
        return {WallLayer::State::inPlace, {}};
    }
    if (result > 0) {
        return {WallLayer::State::refused,
                QStringLiteral("thread %1 could not take the system-call filter").arg(result)};
    }
    return {WallLayer::State::refused, QStringLiteral("the system-call filter was refused: %1")
                                           .arg(systemErrorDescription(errno))};
}

}  // namespace korvane::reader
