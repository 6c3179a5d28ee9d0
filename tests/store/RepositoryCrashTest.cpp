#include <random>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "StoreTestSupport.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"
#include "tests/support/store/CrashSamples.h"

namespace korvane {
namespace {

class RepositoryCrashTest : public test::JapaneseTest {};

// The file decodes, validates and is one of the databases the child saves.
void expectOneOfTheSaved(const QString& path, const QList<Database>& saved, int kill) {
    const std::optional<QByteArray> bytes = test::fileBytes(path);
    ASSERT_TRUE(bytes.has_value()) << path.toStdString() << " after kill " << kill;
    Database database;
    ASSERT_NO_THROW(database = Database::fromJson(Repository::decode(*bytes)).validated())
        << path.toStdString() << " after kill " << kill;
    EXPECT_TRUE(saved.contains(database)) << path.toStdString() << " after kill " << kill;
}

// A child saves in a loop and is killed with SIGKILL at a random moment, again and again: the
// store is whole after every kill, and the next run opens it.
TEST_F(RepositoryCrashTest, KillsDuringSavesLeaveAWholeStore) {
    const QString root = test::testPath(QStringLiteral("store"));
    const QList<Database> saved = samples::crashDatabases();
    {
        Repository repository(root);
        repository.save(saved.first());
    }
    std::mt19937 random(20240501);
    // A turn of the four saves takes some tens of milliseconds.
    std::uniform_int_distribution<int> delay(0, 50);
    int killedWhileSaving = 0;
    for (int kill = 0; kill < 200; ++kill) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(KORVANE_CRASH_SAVER), {root});
        ASSERT_TRUE(child.waitForStarted()) << kill;
        ASSERT_TRUE(child.waitForReadyRead(30'000))
            << "the child did not begin saving, kill " << kill;
        QThread::msleep(static_cast<unsigned long>(delay(random)));
        killedWhileSaving += child.state() == QProcess::Running ? 1 : 0;
        child.kill();
        ASSERT_TRUE(child.waitForFinished()) << kill;
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "the child stopped on its own at kill " << kill;

        expectOneOfTheSaved(root + QStringLiteral("/lists.json"), saved, kill);
        if (QFileInfo::exists(root + QStringLiteral("/lists.previous.json"))) {
            expectOneOfTheSaved(root + QStringLiteral("/lists.previous.json"), saved, kill);
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_EQ(killedWhileSaving, 200);
}

}  // namespace
}  // namespace korvane
