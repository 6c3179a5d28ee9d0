#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include "platform/Clock.h"
#include "platform/Executor.h"
#include "platform/FileSystemInfo.h"
#include "platform/PluginSource.h"
#include "tests/support/TestFolders.h"

using namespace korvane;

TEST(FileSystemInfo, TakesTheLongestMountPointAndKnowsNetworkTypes) {
    const QString mountInfo = QStringLiteral(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 0:40 / /mnt/share rw shared:9 - nfs4 server:/export rw\n"
        "31 30 0:41 / /mnt/share/local rw - tmpfs tmpfs rw\n"
        "32 22 0:42 / /home/u/remote rw,nosuid - fuse.sshfs u@host:/ rw\n"
        "33 22 0:43 / /media/My\\040Disk rw - exfat /dev/sdb1 rw\n"
        "34 22 0:44 / /opt/a rw opt:1 opt:2 - cifs //h/s rw\n");
    struct Case {
        const char* path;
        const char* type;
        bool network;
    };
    const Case cases[] = {
        {"/home/u/Pictures", "ext4", false},       {"/mnt/share", "nfs4", true},
        {"/mnt/share/x/y", "nfs4", true},          {"/mnt/shared", "ext4", false},
        {"/mnt/share/local/p", "tmpfs", false},    {"/home/u/remote/f", "fuse.sshfs", true},
        {"/media/My Disk/Photos", "exfat", false}, {"/opt/a", "cifs", true},
    };
    for (const Case& c : cases) {
        const QString type = mountTypeForPath(mountInfo, QString::fromUtf8(c.path));
        EXPECT_EQ(type, QString::fromUtf8(c.type)) << c.path;
        EXPECT_EQ(isNetworkFileSystemType(type), c.network) << c.path;
    }
    EXPECT_TRUE(mountTypeForPath(QString(), QStringLiteral("/x")).isEmpty());
}

TEST(FileSystemInfo, AnswersForRealFoldersOnly) {
    auto info = makeMountTableFileSystemInfo();
    EXPECT_TRUE(info->isLocalFolder(test::testFolder()));
    EXPECT_FALSE(info->isLocalFolder(test::testPath(QStringLiteral("missing"))));
    EXPECT_FALSE(info->isLocalFolder(test::writeTestFile(QStringLiteral("file"), "x")));
}

TEST(Executor, RunsWorkOffTheMainThreadAndHandsResultsBack) {
    auto executor = makeThreadPoolExecutor();
    QThread* const mainThread = QThread::currentThread();
    std::optional<int> result;
    bool failed = false;
    bool workOnMain = true;
    bool resultOnMain = false;
    runInBackground<int>(
        *executor,
        [&] {
            workOnMain = QThread::currentThread() == mainThread;
            return 42;
        },
        [&](int value) {
            resultOnMain = QThread::currentThread() == mainThread;
            result = value;
        },
        [&](std::exception_ptr) { failed = true; });
    runInBackground<int>(
        *executor, []() -> int { throw std::runtime_error("no"); }, [&](int) {},
        [&](std::exception_ptr) { failed = true; });
    QElapsedTimer timer;
    timer.start();
    while ((!result || !failed) && timer.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(workOnMain);
    EXPECT_TRUE(resultOnMain);
}

TEST(PluginSource, ReadsEveryFileSortedAndRefusesLinks) {
    test::writeTestFile(QStringLiteral("plugin/Info.lua"), "return {}");
    test::writeTestFile(QStringLiteral("plugin/sub/b.lua"), "b");
    test::writeTestFile(QStringLiteral("plugin/a.txt"), "a");
    const auto files = makeFolderPluginSource(test::testPath(QStringLiteral("plugin")))->files();
    ASSERT_TRUE(files.has_value());
    QStringList paths;
    for (const PluginFile& file : *files) {
        paths.append(file.relativePath);
    }
    EXPECT_EQ(paths, (QStringList{"Info.lua", "a.txt", "sub/b.lua"}));
    EXPECT_EQ(files->at(2).bytes, QByteArray("b"));

    EXPECT_FALSE(makeFolderPluginSource(test::testPath(QStringLiteral("none")))->files());
    QFile::link(test::testPath(QStringLiteral("plugin/a.txt")),
                test::testPath(QStringLiteral("plugin/link")));
    EXPECT_FALSE(makeFolderPluginSource(test::testPath(QStringLiteral("plugin")))->files());
}

TEST(Clock, KeepsWholeSecondsInUtc) {
    const QDateTime now = makeSystemClock()->now();
    EXPECT_EQ(now.time().msec(), 0);
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_EQ(wholeSeconds(QDateTime::fromMSecsSinceEpoch(1'500, Qt::UTC)),
              QDateTime::fromSecsSinceEpoch(1, Qt::UTC));
}
