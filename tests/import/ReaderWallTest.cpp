/*
 * Runs a probe program in the reader's place to learn what the wall around a reader stops and what
 * it lets through. One test asks the probe for its layers, skips where the kernel lacks the needed
 * ones, then starts a new probe for each attempt and judges it by its exit code or signal. The
 * other starts the probe through ReaderProcess and checks which descriptors and environment
 * variables reached it.
 */
#include <csignal>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>

#include "import/reader/ReaderProcess.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

// How a probe ended: the code it exited with, or the signal that ended it.
struct ProbeEnd {
    bool signalled = false;
    int number = 0;
    QByteArray output;
};

ProbeEnd runProbe(const QStringList& arguments) {
    QProcess probe;
    probe.start(QStringLiteral(KORVANE_WALL_PROBE_PATH), arguments);
    // A probe that still runs after 30 s has no exit code yet and is reported as 0, which matches
    // none of the ends the tests expect.
    probe.waitForFinished(30000);
    // For a process a signal ended, QProcess gives the signal as the exit code.
    return {probe.exitStatus() == QProcess::CrashExit, probe.exitCode(),
            probe.readAllStandardOutput()};
}

// The probe's layers by name: state and reason.
QMap<QString, std::pair<QString, QString>> wallLayers() {
    QMap<QString, std::pair<QString, QString>> layers;
    for (const QString& line : QString::fromUtf8(runProbe({"layers"}).output).split(u'\n')) {
        const QStringList fields = line.split(u' ');
        // A line holds a name, a state and a reason that may contain spaces, so the fields from
        // the third on are joined again. The empty piece after the last newline has one field and
        // is passed over.
        if (fields.size() >= 2) {
            layers.insert(fields[0], {fields[1], fields.mid(2).join(u' ')});
        }
    }
    return layers;
}

// A listening socket the tries aim at, so a try that got through would connect.
class Listener {
public:
    explicit Listener(int domain) : m_socket(::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Listener() { ::close(m_socket); }
    // The destructor closes the descriptor, so a copy would close it a second time.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    QString listenOnLoopback() {
        // The port stays 0, which lets the kernel choose a free one; getsockname then tells which.
        // Tests running side by side thus do not compete for a fixed port. An empty result means
        // that a call failed.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 4) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return {};
        }
        return QString::number(ntohs(address.sin_port));
    }
    QString listenAt(const QString& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the field is copied, so the zeroed last byte still ends the path.
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(),
                     sizeof address.sun_path - 1);
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 4) != 0) {
            return {};
        }
        return path;
    }

private:
    int m_socket;
};

QString someFontFile() {
    QDirIterator fonts(QStringLiteral("/usr/share/fonts"), {"*.ttf", "*.otf", "*.ttc"}, QDir::Files,
                       QDirIterator::Subdirectories);
    return fonts.hasNext() ? fonts.next() : QString();
}

TEST(ReaderWall, ShutsEveryWayOutOfAReaderAndLeavesItsOwnWork) {
    const auto layers = wallLayers();
    ASSERT_EQ(layers.size(), 5) << "the probe did not describe its wall";
    QStringList lacking;
    for (auto layer = layers.begin(); layer != layers.end(); ++layer) {
        // A layer the kernel refused fails the test, while one it does not have is collected as a
        // reason to skip.
        ASSERT_NE(layer->first, "refused")
            << layer.key().toStdString() << ": " << layer->second.toStdString();
        if (layer->first == "notInKernel") {
            lacking.append(layer->second);
        }
    }
    // The attempts below depend on these two layers. If another one is not in the kernel, the test
    // still runs.
    if (layers["files"].first != "inPlace" || layers["syscalls"].first != "inPlace") {
        GTEST_SKIP() << "this kernel cannot wall a reader in: " << lacking.join("; ").toStdString();
    }

    const QString existing = test::writeTestFile("client/lists.json", "{}");
    Listener tcp(AF_INET);
    Listener local(AF_UNIX);
    const QString port = tcp.listenOnLoopback();
    const QString socketFile = local.listenAt(test::testPath("bus"));
    ASSERT_FALSE(port.isEmpty() || socketFile.isEmpty());
    const QString font = someFontFile();

    // The probe reports by exit code: 10 when an attempt was denied and it carried on, 20 when it
    // succeeded. Killed means that SIGSYS ended it, the signal a system call filter raises for a
    // forbidden call.
    enum class End { refused, killed, works };
    // Reading appears twice on purpose: a client's file must be refused, a system font must open,
    // since pages without embedded fonts are drawn from it.
    const struct {
        const char* attempt;
        QString argument;
        End expected;
    } attempts[] = {
        {"read-file", existing, End::refused},
        {"create-file", test::testPath("client/.bashrc"), End::refused},
        {"parent-environment", {}, End::refused},
        {"parent-descriptors", {}, End::refused},
        {"tcp", port, End::killed},
        {"udp", port, End::killed},
        {"socket-file", socketFile, End::killed},
        {"fork", {}, End::killed},
        {"spawn", {}, End::killed},
        {"exec", {}, End::killed},
        {"signal-parent", {}, End::killed},
        {"trace-parent", {}, End::killed},
#if defined(__x86_64__)
        {"x32-call", {}, End::killed},
#endif
        // What a reader still does inside the wall.
        {"thread", {}, End::works},
        {"signal-itself", {}, End::works},
        {"sealed-memory", {}, End::works},
        {"read-file", font, End::works},
    };
    for (const auto& attempt : attempts) {
        if (std::strcmp(attempt.attempt, "read-file") == 0 && attempt.argument.isEmpty()) {
            continue;  // no font installed
        }
        // Each attempt needs a probe of its own, as a killed one cannot go on to the next.
        const ProbeEnd end = runProbe({attempt.attempt, attempt.argument});
        const std::string what =
            std::string(attempt.attempt) + " " + attempt.argument.toStdString() +
            (end.signalled ? " ended by signal " : " exited with ") + std::to_string(end.number);
        switch (attempt.expected) {
            case End::refused:
                // The number is an exit code or a signal, so both parts are checked; without the
                // first, a death by signal 10 would pass as a refusal.
                EXPECT_TRUE(!end.signalled && end.number == 10) << what;
                break;
            case End::killed:
                EXPECT_TRUE(end.signalled && end.number == SIGSYS) << what;
                break;
            case End::works:
                EXPECT_TRUE(!end.signalled && end.number == 20) << what;
                break;
        }
    }
    // Looks at the files themselves and so does not rely on what the probe reported.
    EXPECT_TRUE(QFile::exists(existing));
    EXPECT_FALSE(QFile::exists(test::testPath("client/.bashrc")));
}

// A launcher's descriptor, left open without close-on-exec.
class LeakedDescriptor {
public:
    static constexpr int number = 251;
    LeakedDescriptor() {
        // The copy goes to a fixed number the destructor can close. The first descriptor is closed
        // at once, so that just the copy stays open.
        const int file = ::open("/dev/null", O_RDONLY);
        ::dup2(file, number);
        ::close(file);
    }
    ~LeakedDescriptor() { ::close(number); }
};

QByteArray readToEnd(int socket) {
    QByteArray bytes;
    for (;;) {
        pollfd ready{socket, POLLIN, 0};
        // The 10 s run anew for each chunk. On a timeout or an error the caller gets what has come
        // so far and has to notice that it is short.
        if (::poll(&ready, 1, 10000) != 1) {
            return bytes;
        }
        char chunk[4096];
        const ssize_t got = ::read(socket, chunk, sizeof chunk);
        if (got <= 0) {
            return bytes;
        }
        bytes.append(chunk, got);
    }
}

TEST(ReaderWall, AReaderStartsWithOnlyItsOwnDescriptorsAndWhatItNeedsOfTheEnvironment) {
    // Has to exist before the probe starts, or there would be nothing for it to inherit.
    const LeakedDescriptor leaked;
    const char* const secrets[] = {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SSH_AUTH_SOCK",
                                   "XDG_RUNTIME_DIR"};
    const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
    for (const char* name : secrets) {
        qputenv(name, "/run/user/1000/secret");
    }
    // Set here so that the test also sees a variable that must get through, next to those that
    // must not.
    qputenv("TESSDATA_PREFIX", "/usr/share/tesseract-ocr/5/tessdata");

    QByteArray answer;
    {
        reader::ReaderProcess probe(QStringLiteral(KORVANE_WALL_PROBE_PATH));
        answer = readToEnd(probe.socket());
    }
    // The environment is put back before the first assertion that can leave the test, so a failure
    // does not carry these values into later tests. A variable that was not set before is removed,
    // not left empty.
    for (const char* name : {secrets[0], secrets[1], secrets[2], secrets[3], "TESSDATA_PREFIX"}) {
        if (before.contains(QString::fromLatin1(name))) {
            qputenv(name, before.value(QString::fromLatin1(name)).toLocal8Bit());
        } else {
            qunsetenv(name);
        }
    }

    const QList<QByteArray> lines = answer.split('\n');
    ASSERT_GE(lines.size(), 2) << answer.toStdString();
    EXPECT_EQ(lines[0], "descriptors: 0 1 2");
    QSet<QByteArray> environment;
    // The first word is the line's label, not a variable.
    for (const QByteArray& name : lines[1].split(' ').mid(1)) {
        environment.insert(name);
    }
    // The sets must be equal, so an unexpected variable fails the test as much as a lacking one.
    // The first two names are expected whether or not this process has them; the two paths below
    // count if they are set here.
    QSet<QByteArray> expected = {"OMP_THREAD_LIMIT", "MALLOC_ARENA_MAX", "TESSDATA_PREFIX"};
    for (const char* path : {"LD_LIBRARY_PATH", "QT_PLUGIN_PATH"}) {
        if (qEnvironmentVariableIsSet(path)) {
            expected.insert(path);
        }
    }
    EXPECT_EQ(environment, expected) << lines[1].toStdString();
}

}  // namespace
}  // namespace korvane
