#include <signal.h>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "tests/support/ChildProcesses.h"
#include "tests/support/TestFolders.h"
#include "tests/support/documents/TypedPdf.h"

namespace korvane {
namespace {

// Starts of the built application on the test's own home, data and runtime folders, without a
// screen. The application has no test switches: these are the starts a user makes.
class KorvaneProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(runtimeFolder());
        QFile::setPermissions(runtimeFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        for (const std::unique_ptr<QProcess>& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                kill(static_cast<pid_t>(process->processId()), SIGCONT);
                process->kill();
                process->waitForFinished(10'000);
            }
        }
    }

    static QString runtimeFolder() { return test::testPath(QStringLiteral("run")); }
    static QString storeFolder() {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VastrelStore");
    }
    static QString lockFile() { return storeFolder() + QStringLiteral("/.korvane-instance.lock"); }
    static QStringList sockets() {
        return QDir(runtimeFolder()).entryList({QStringLiteral("korvane-*")}, QDir::System);
    }

    // `platform` "minimal" has no screen either, but the start shows its message box there.
    QProcess& start(const QString& platform = QStringLiteral("offscreen"),
                    const QString& program = QStringLiteral(KORVANE_EXECUTABLE),
                    const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ja"));
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(10'000));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20'000) {
        const QDeadlineTimer deadline(milliseconds);
        while (!condition() && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        return condition();
    }

    // The holder listens before it opens the store, and has written "lists.json" once the store
    // is open.
    static bool waitForHolder() {
        return waitUntil([] {
            return sockets().size() == 1 &&
                   QFile::exists(storeFolder() + QStringLiteral("/lists.json"));
        });
    }

    // The lock file names its holder's process first.
    static bool waitForLockHeldBy(const QProcess& process) {
        return waitUntil([&process] {
            QFile lock(lockFile());
            return lock.open(QIODevice::ReadOnly) &&
                   lock.readLine().trimmed().toLongLong() == process.processId();
        });
    }

    static void signal(QProcess& process, int number) {
        kill(static_cast<pid_t>(process.processId()), number);
    }

    static bool finishes(QProcess& process, int milliseconds = 20'000) {
        return process.waitForFinished(milliseconds) &&
               process.exitStatus() == QProcess::NormalExit;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(KorvaneProcessTest, ASecondStartRaisesTheFirstAndLeavesAndTheFirstEndsCleanOnSigterm) {
    QProcess& first = start();
    // Started as soon as the first holds the lock, the second waits for it to listen.
    ASSERT_TRUE(waitForLockHeldBy(first));
    QProcess& second = start();
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    ASSERT_TRUE(waitForHolder());

    signal(first, SIGTERM);
    ASSERT_TRUE(finishes(first));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_TRUE(sockets().isEmpty());
}

TEST_F(KorvaneProcessTest, AStartAfterAKilledFirstTakesOverItsLockAndSocket) {
    QProcess& killed = start();
    ASSERT_TRUE(waitForHolder());
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10'000));
    ASSERT_TRUE(QFile::exists(lockFile()));
    ASSERT_EQ(sockets().size(), 1);

    QProcess& next = start();
    ASSERT_TRUE(waitForLockHeldBy(next));
    QProcess& asker = start();
    ASSERT_TRUE(finishes(asker));
    EXPECT_EQ(asker.exitCode(), 0) << asker.readAllStandardError().toStdString();
    EXPECT_EQ(next.state(), QProcess::Running);

    signal(next, SIGINT);
    ASSERT_TRUE(finishes(next));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_TRUE(sockets().isEmpty());
}

TEST_F(KorvaneProcessTest, AFirstThatDoesNotAnswerMakesTheSecondSayWhyAndFailAlsoOnASignal) {
    QProcess& first = start();
    ASSERT_TRUE(waitForHolder());
    signal(first, SIGSTOP);

    const QString why = QStringLiteral(
        "別のコルヴァーネが同じ保存場所を使っています。そのコルヴァーネを終了してから、もう一度開いてください。");
    QProcess& second = start();
    // These two show the message in a box, which only the signal closes.
    QProcess& terminated = start(QStringLiteral("minimal"));
    QProcess& interrupted = start(QStringLiteral("minimal"));
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(why));
    for (const auto& [process, number] :
         {std::pair{&terminated, SIGTERM}, std::pair{&interrupted, SIGINT}}) {
        SCOPED_TRACE(number == SIGTERM ? "SIGTERM" : "SIGINT");
        QByteArray said;
        ASSERT_TRUE(waitUntil([&, process = process] {
            said += process->readAllStandardError();
            return QString::fromUtf8(said).contains(why);
        }));
        EXPECT_EQ(process->state(), QProcess::Running) << "no box waits for the user";
        signal(*process, number);
        ASSERT_TRUE(finishes(*process));
        EXPECT_EQ(process->exitCode(), 1);
    }
    // The second start touched neither the lock nor the socket of the first.
    EXPECT_TRUE(QFile::exists(lockFile()));
    EXPECT_EQ(sockets().size(), 1);

    signal(first, SIGCONT);
    signal(first, SIGTERM);
    ASSERT_TRUE(finishes(first));
    EXPECT_EQ(first.exitCode(), 0);
}

// The run's end waits for the thread pool, and the import's thread waits on its readers: a quit
// must kill them, or the process lingers, holding the lock, until the import is done.
TEST_F(KorvaneProcessTest, AQuitDuringAnImportKillsItsReadersAndEndsTheProcessAtOnce) {
    // 150 pages of 40 typed lines: the readers take far longer than any wait below.
    std::vector<QStringList> pages;
    for (int page = 0; page < 150; ++page) {
        QStringList lines;
        for (int line = 0; line < 40; ++line) {
            lines.append(QStringLiteral("_0928_%1").arg(page * 40 + line, 4, 10, QLatin1Char('0')));
        }
        pages.push_back(lines);
    }
    const QString pdf = test::writeTestFile(QStringLiteral("long.pdf"), test::typedPdf(pages));

    struct Case {
        const char* name;
        std::function<void(QProcess&)> quit;
    };
    const Case cases[] = {
        {"closing the window", [](QProcess& process) { process.write("close\n"); }},
        {"Ctrl+Q", [](QProcess& process) { process.write("ctrl-q\n"); }},
        {"SIGTERM", [](QProcess& process) { signal(process, SIGTERM); }},
        {"SIGINT", [](QProcess& process) { signal(process, SIGINT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess& harness =
            start(QStringLiteral("offscreen"), QStringLiteral(KORVANE_QUIT_HARNESS), {pdf});
        QList<qint64> readers;
        ASSERT_TRUE(waitUntil([&] {
            readers = test::childProcessesOf(harness.processId());
            return !readers.isEmpty();
        }));
        c.quit(harness);
        // Generous, to stay clear of a busy machine: the import alone would take much longer.
        ASSERT_TRUE(finishes(harness, 5'000));
        EXPECT_EQ(harness.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(lockFile()));
        EXPECT_TRUE(sockets().isEmpty());
        for (const qint64 reader : readers) {
            EXPECT_FALSE(test::processRuns(reader)) << reader;
        }
    }
}

}  // namespace
}  // namespace korvane
