#include <future>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include "app/SingleInstance.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

// The asking start blocks, as a second start does; the holder answers from this thread's
// event loop meanwhile.
bool askWhileTheHolderRuns(const SingleInstance& asker, std::chrono::milliseconds deadline) {
    std::future<bool> asked = std::async(
        std::launch::async, [&asker, deadline] { return asker.askHolderToRaise(deadline); });
    while (asked.wait_for(0s) != std::future_status::ready) {
        QTest::qWait(5);
    }
    return asked.get();
}

TEST(SingleInstanceTest, TheSecondGuardOfAFolderAsksTheFirstToRaiseItsWindow) {
    const QString root = test::testPath(QStringLiteral("store"));
    SingleInstance first(root);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::holder);
    EXPECT_TRUE(QDir(root).exists());
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/.korvane-instance.lock")));
    int raises = 0;
    first.setRaiseHandler([&raises] {
        ++raises;
        return true;
    });

    SingleInstance second(root);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::heldElsewhere);
    EXPECT_EQ(second.serverName(), first.serverName());
    // Claiming without the lock left the holder's socket alone: the holder still answers.
    EXPECT_TRUE(askWhileTheHolderRuns(second, SingleInstance::raiseDeadline));
    EXPECT_EQ(raises, 1);

    // A holder that cannot raise a window confirms nothing, and the asker gives up.
    first.setRaiseHandler([] { return false; });
    EXPECT_FALSE(askWhileTheHolderRuns(second, 300ms));
}

TEST(SingleInstanceTest, AFolderIsFreeAgainOnceItsHolderEnds) {
    const QString root = test::testPath(QStringLiteral("store"));
    QString socketPath;
    {
        qputenv("XDG_RUNTIME_DIR", test::testPath(QString()).toUtf8());
        SingleInstance first(root);
        ASSERT_EQ(first.claim(), SingleInstance::Claim::holder);
        socketPath = first.serverName();
        EXPECT_TRUE(QFile::exists(socketPath));
    }
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/.korvane-instance.lock")));
    EXPECT_FALSE(QFile::exists(socketPath));
    SingleInstance next(root);
    EXPECT_EQ(next.claim(), SingleInstance::Claim::holder);
    // No holder answers a start that asks now.
    SingleInstance asker(root);
    EXPECT_FALSE(askWhileTheHolderRuns(asker, 200ms));
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstanceTest, NamesTheSocketAfterTheUserAndTheCanonicalFolder) {
    const QString root = test::testPath(QStringLiteral("store"));
    const QString other = test::testPath(QStringLiteral("other"));
    QDir().mkpath(root);
    ASSERT_TRUE(QFile::link(root, test::testPath(QStringLiteral("link"))));

    qunsetenv("XDG_RUNTIME_DIR");
    const QString plain = SingleInstance(root).serverName();
    EXPECT_TRUE(plain.startsWith(QStringLiteral("korvane-")));
    EXPECT_FALSE(plain.contains(u'/'));
    EXPECT_EQ(SingleInstance(test::testPath(QStringLiteral("link"))).serverName(), plain);
    EXPECT_NE(SingleInstance(other).serverName(), plain);

    const QString runtime = test::testPath(QStringLiteral("run"));
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    EXPECT_EQ(SingleInstance(root).serverName(), runtime + u'/' + plain);
    qunsetenv("XDG_RUNTIME_DIR");

    // Two folders, two holders.
    SingleInstance first(root);
    SingleInstance second(other);
    EXPECT_EQ(first.claim(), SingleInstance::Claim::holder);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::holder);
}

TEST(SingleInstanceTest, ALockThatCannotBeMadeLetsTheStartGoOn) {
    const QString file = test::writeTestFile(QStringLiteral("plain-file"), "not a folder");
    SingleInstance guard(file + QStringLiteral("/store"));
    EXPECT_EQ(guard.claim(), SingleInstance::Claim::unavailable);
}

}  // namespace
}  // namespace korvane
