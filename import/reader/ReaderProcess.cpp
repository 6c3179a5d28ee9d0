#include "import/reader/ReaderProcess.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/SystemError.h"

namespace korvane::reader {

namespace {

// How long a killed reader may take to be reaped; SIGKILL leaves it no choice, so this is only
// the time the system needs.
constexpr int reapMilliseconds = 5000;

// Only what the reader needs to find its libraries, plug-ins and recognition models: the
// application's environment holds the addresses of the display, the session bus and the ssh
// agent, which a reader taken over by a client's file must not learn.
QProcessEnvironment readerEnvironment() {
    const QProcessEnvironment application = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const char* name : {"LD_LIBRARY_PATH", "QT_PLUGIN_PATH", "TESSDATA_PREFIX"}) {
        const QString key = QString::fromLatin1(name);
        if (application.contains(key)) {
            environment.insert(key, application.value(key));
        }
    }
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
    return environment;
}

}  // namespace

ReaderProcess::ReaderProcess(const QString& program, Role role)
    : m_answers(largestAnswer, role == Role::preview ? 1 : 0) {
    const QString name = QFileInfo(program).fileName();
    if (::access(QFile::encodeName(program).constData(), X_OK) != 0) {
        throw SystemError(errno, name);
    }
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        throw SystemError(errno);
    }
    m_socket = ends[0];
    const int childEnd = ends[1];

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    QStringList arguments{QStringLiteral("--parent"),
                          QString::number(static_cast<qint64>(::getpid()))};
    if (role == Role::preview) {
        arguments.append(QStringLiteral("--preview"));
    }
    m_process->setArguments(arguments);
    m_process->setProcessEnvironment(readerEnvironment());
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // Between fork and exec: only calls that are safe there.
    m_process->setChildProcessModifier([childEnd] {
        ::dup2(childEnd, STDIN_FILENO);
        ::dup2(childEnd, STDOUT_FILENO);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    });
    m_process->start();
    const bool started = m_process->waitForStarted(-1);
    ::close(childEnd);
    if (!started) {
        ::close(m_socket);
        m_socket = -1;
        throw SystemError(ENOEXEC, name);
    }
}

ReaderProcess::~ReaderProcess() {
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(reapMilliseconds);
    }
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

bool ReaderProcess::send(const Job& job, int fileDescriptor) {
    return sendFrame(m_socket, encodeJob(job), fileDescriptor);
}

qint64 ReaderProcess::processId() const {
    return m_process->processId();
}

std::optional<int> ReaderProcess::endingSignal(int milliseconds) {
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(milliseconds)) {
        return std::nullopt;
    }
    // For a crash, Qt 6 on Unix gives the terminating signal as the exit code.
    if (m_process->exitStatus() != QProcess::CrashExit) {
        return std::nullopt;
    }
    return m_process->exitCode();
}

double ReaderProcess::processorSeconds() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId()));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray line = stat.read(4096);
    // The command name may hold spaces and parentheses; the fields start after the last one.
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0) {
        return 0;
    }
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    // After the name: state is field 3, utime 14 and stime 15.
    if (fields.size() < 13) {
        return 0;
    }
    const double ticks =
        static_cast<double>(fields.at(11).toLongLong() + fields.at(12).toLongLong());
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace korvane::reader
