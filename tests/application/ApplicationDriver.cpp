// Starts the built application as a user does, on the X display that xvfb-run gives it, and
// checks from outside what a user would see: its window appears, it keeps its store, a second
// start brings the first window forward and leaves, and SIGTERM ends it cleanly. Writes one
// screenshot of the real window.
//
//   application_driver KORVANE SCREEN_HELPER SCREENSHOT.png
//
// Every wait polls against a deadline; nothing sleeps for a fixed time.

#include <signal.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "store/Database.h"
#include "store/Repository.h"

namespace {

constexpr int startDeadline = 30'000;
const QString windowTitle = QStringLiteral("コルヴァーネ");
const QString coverTitle = QStringLiteral("cover");

int failures = 0;
int passes = 0;

void check(bool condition, const char* what) {
    std::fprintf(stderr, "%s: %s\n", condition ? "ok" : "FAILED", what);
    (condition ? passes : failures) += 1;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds = startDeadline) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// The top-level windows, topmost first, as xwininfo lists the root's children.
QStringList topLevelWindowNames() {
    QProcess xwininfo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xwininfo.setProcessEnvironment(environment);
    xwininfo.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!xwininfo.waitForFinished(10'000)) {
        return {};
    }
    static const QRegularExpression child(QStringLiteral("^\\s+0x[0-9a-f]+ \"(.*)\":"));
    QStringList names;
    for (const QString& line : QString::fromUtf8(xwininfo.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch match = child.match(line);
        if (match.hasMatch()) {
            names.append(match.captured(1));
        }
    }
    return names;
}

bool isAbove(const QString& upper, const QString& lower) {
    const QStringList names = topLevelWindowNames();
    const qsizetype upperIndex = names.indexOf(upper);
    const qsizetype lowerIndex = names.indexOf(lower);
    return upperIndex >= 0 && lowerIndex >= 0 && upperIndex < lowerIndex;
}

bool storeReaderAccepts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    try {
        korvane::Database::fromJson(korvane::Repository::decode(file.readAll())).validated();
        return true;
    } catch (...) {
        return false;
    }
}

bool ends(QProcess& process, int expectedExitCode) {
    return process.waitForFinished(startDeadline) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == expectedExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4 || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(
            stderr, "usage: xvfb-run -a application_driver KORVANE SCREEN_HELPER SCREENSHOT.png\n");
        return 2;
    }
    const QString korvane = arguments[1];
    const QString helper = arguments[2];
    const QString screenshot = arguments[3];

    // A user of their own: fresh home, settings, data and runtime folders.
    QTemporaryDir folder;
    for (const char* name : {"home", "config", "data", "cache", "run"}) {
        QDir(folder.path()).mkpath(QString::fromLatin1(name));
    }
    const QString runtime = folder.filePath(QStringLiteral("run"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ja"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString store = folder.filePath(QStringLiteral("data/VastrelStore"));
    const auto sockets = [&runtime] {
        return QDir(runtime).entryList({QStringLiteral("korvane-*")}, QDir::System);
    };

    const auto makeProcess = [&environment](const QString& program, const QStringList& args) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, args);
        process->waitForStarted(startDeadline);
        return process;
    };

    std::unique_ptr<QProcess> first = makeProcess(korvane, {});
    const bool appeared = waitUntil([] { return topLevelWindowNames().contains(windowTitle); });
    check(appeared, "the window titled コルヴァーネ appears");
    check(storeReaderAccepts(store + QStringLiteral("/lists.json")),
          "the store folder holds a lists.json that the store reader accepts");

    // Another window over the first, so that raising it shows in the stacking order.
    std::unique_ptr<QProcess> cover = makeProcess(helper, {QStringLiteral("cover")});
    check(appeared && waitUntil([] { return isAbove(coverTitle, windowTitle); }),
          "a covering window lies over the application's window");
    std::unique_ptr<QProcess> second = makeProcess(korvane, {});
    check(ends(*second, 0), "a second start exits 0");
    check(first->state() == QProcess::Running, "the first start keeps running");
    check(waitUntil([] { return isAbove(windowTitle, coverTitle); }),
          "the second start raised the first start's window");
    cover->terminate();
    cover->waitForFinished(startDeadline);

    QDir().mkpath(QFileInfo(screenshot).absolutePath());
    QFile::remove(screenshot);
    std::unique_ptr<QProcess> grab = makeProcess(helper, {QStringLiteral("grab"), screenshot});
    check(ends(*grab, 0) && QFileInfo(screenshot).size() > 0, "the screenshot is written");

    kill(static_cast<pid_t>(first->processId()), SIGTERM);
    check(ends(*first, 0), "SIGTERM ends the first start with exit 0");
    check(!QFile::exists(store + QStringLiteral("/.korvane-instance.lock")),
          "the lock file is removed");
    check(sockets().isEmpty(), "the socket is removed");

    for (QProcess* process : {first.get(), cover.get(), second.get()}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(startDeadline);
        }
    }
    std::printf("%d passed, %d failed\n", passes, failures);
    return failures == 0 ? 0 : 1;
}
