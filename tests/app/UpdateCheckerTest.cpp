#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include "app/ReleaseList.h"
#include "app/UpdateChecker.h"
#include "tests/support/network/LoopbackHttpsServer.h"
#include "tests/support/services/MemoryInformationSource.h"
#include "tests/support/services/ServiceDoubles.h"

namespace korvane {
namespace {

using test::LoopbackHttpsServer;
using test::ScriptedAnswer;

// Running 1.4.0 build 120; the list offers 1.5.0 build 3, released a month before the clock.
QByteArray releaseList() {
    const QJsonObject release{
        {QStringLiteral("version"), QStringLiteral("1.5.0")},
        {QStringLiteral("build"), QStringLiteral("3")},
        {QStringLiteral("released_at"), QStringLiteral("2025-12-01T09:00:00Z")},
        {QStringLiteral("file"), QStringLiteral("Korvane-1.5.0-3.zip")}};
    return QJsonDocument(QJsonArray{release}).toJson(QJsonDocument::Compact);
}

// The list padded with spaces to exactly `size` bytes, in pieces of at most 64 KiB.
QList<QByteArray> paddedListPieces(qsizetype size) {
    QByteArray body = releaseList();
    body += QByteArray(size - body.size(), ' ');
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < body.size(); at += 65'536) {
        pieces.append(body.mid(at, 65'536));
    }
    return pieces;
}

// Well inside the 8-second time-out, so a check that ends by then was not ended by it.
constexpr int wellBeforeTimeOut = 4000;

class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        server.trustIn(network);
        information->values = {
            {QStringLiteral("PellumArchiveURL"),
             server.address(QStringLiteral("/updates/")).toString()},
            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.0")},
            {QStringLiteral("CFBundleVersion"), QStringLiteral("120")},
        };
    }

    std::unique_ptr<UpdateChecker> makeChecker(
        int timeout = UpdateChecker::defaultTimeoutMilliseconds) {
        return std::make_unique<UpdateChecker>(information, clock, network, timeout);
    }

    // Runs the event loop until the check has published, or the deadline passes.
    static bool waitForPublication(QSignalSpy& published, int milliseconds) {
        const QDeadlineTimer deadline(milliseconds);
        while (published.isEmpty() && !deadline.hasExpired()) {
            published.wait(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
        return !published.isEmpty();
    }

    static bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
        const QDeadlineTimer deadline(milliseconds);
        while (!condition() && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
        return condition();
    }

    LoopbackHttpsServer server;
    QNetworkAccessManager network;
    std::shared_ptr<test::MemoryInformationSource> information =
        std::make_shared<test::MemoryInformationSource>();
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
};

TEST_F(UpdateCheckerTest, PublishesTheOfferOfA200AndNothingForAnyOtherStatus) {
    const QString moved = QStringLiteral("Location: ") +
                          server.address(QStringLiteral("/mirror/releases.json")).toString();
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        bool offers;
    };
    const std::vector<Case> cases{
        {"200", ScriptedAnswer::http(200, releaseList()), true},
        {"404", ScriptedAnswer::http(404, releaseList()), false},
        {"301, not followed", ScriptedAnswer::http(301, releaseList(), {moved.toLatin1()}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int requestsBefore = server.requestCount();
        server.setAnswer(c.answer);
        auto checker = makeChecker();
        QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
        checker->checkForUpdate();
        ASSERT_TRUE(waitForPublication(published, 20'000));
        EXPECT_EQ(published.size(), 1);
        EXPECT_EQ(checker->availableUpdate().has_value(), c.offers);
        EXPECT_TRUE(checker->didCheckForUpdate());
        ASSERT_EQ(server.requestCount(), requestsBefore + 1);
        const QByteArray head = server.requestHeads().last();
        EXPECT_TRUE(head.startsWith("GET /updates/releases.json HTTP/1.1\r\n"))
            << head.toStdString();
        EXPECT_TRUE(head.toLower().contains("\r\naccept-encoding: identity")) << head.toStdString();
        if (c.offers) {
            EXPECT_EQ(checker->availableUpdate()->version, QStringLiteral("1.5.0"));
            EXPECT_EQ(checker->availableUpdate()->downloadURL,
                      server.address(QStringLiteral("/updates/Korvane-1.5.0-3.zip")));
        }
    }
    // The forwarding answer was the result: its target was never asked.
    EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(UpdateCheckerTest, AbortsAnOversizedListAtOnceWhileTheServerKeepsTheConnectionOpen) {
    QList<QByteArray> overLimit = paddedListPieces(releaseListByteLimit + 1);
    struct Case {
        const char* name;
        ScriptedAnswer answer;
    };
    const std::vector<Case> cases{
        {"Content-Length over the limit",
         {{"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 262145\r\n\r\n",
           releaseList()},
          true}},
        {"chunked, one byte over the limit", ScriptedAnswer::chunked(overLimit, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer(c.answer);
        auto checker = makeChecker();
        QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
        checker->checkForUpdate();
        ASSERT_TRUE(waitForPublication(published, wellBeforeTimeOut));
        EXPECT_FALSE(checker->availableUpdate());
        // The client let go of the connection; the server never would.
        EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, wellBeforeTimeOut));
    }
}

TEST_F(UpdateCheckerTest, ReadsAListOfExactlyTheLimitInPieces) {
    struct Case {
        qsizetype size;
        bool offers;
    };
    for (const Case& c :
         {Case{releaseListByteLimit, true}, Case{releaseListByteLimit + 1, false}}) {
        SCOPED_TRACE(c.size);
        server.setAnswer(ScriptedAnswer::chunked(paddedListPieces(c.size)));
        auto checker = makeChecker();
        QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
        checker->checkForUpdate();
        ASSERT_TRUE(waitForPublication(published, 20'000));
        EXPECT_EQ(checker->availableUpdate().has_value(), c.offers);
    }
}

TEST_F(UpdateCheckerTest, ASilentServerEndsTheCheckAtTheTimeOut) {
    server.setAnswer(ScriptedAnswer::silence());
    auto checker = makeChecker(300);
    QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
    checker->checkForUpdate();
    ASSERT_TRUE(waitForPublication(published, 20'000));
    EXPECT_FALSE(checker->availableUpdate());
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(checker->didCheckForUpdate());
}

TEST_F(UpdateCheckerTest, SendsNothingForARefusedBaseOrMissingInformation) {
    const QString port = QString::number(server.address({}).port());
    struct Case {
        const char* name;
        const char* key;
        QJsonValue value;  // undefined: the key is missing
        bool flagSet;
    };
    const std::vector<Case> cases{
        {"a user name", "PellumArchiveURL", "https://user@127.0.0.1:" + port + "/updates/", true},
        {"a query", "PellumArchiveURL", "https://127.0.0.1:" + port + "/updates/?beta", true},
        {"a fragment", "PellumArchiveURL", "https://127.0.0.1:" + port + "/updates/#top", true},
        {"http", "PellumArchiveURL", "http://127.0.0.1:" + port + "/updates/", false},
        {"no archive address", "PellumArchiveURL", QJsonValue(QJsonValue::Undefined), false},
        {"no version", "CFBundleShortVersionString", QJsonValue(QJsonValue::Undefined), false},
        {"a build that is a number", "CFBundleVersion", 120, false},
    };
    server.setAnswer(ScriptedAnswer::http(200, releaseList()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        information->values.remove(QLatin1String(c.key));
        if (!c.value.isUndefined()) {
            information->values.insert(QLatin1String(c.key), c.value);
        }
        auto checker = makeChecker();
        QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
        checker->checkForUpdate();
        EXPECT_FALSE(checker->isChecking());
        EXPECT_EQ(checker->didCheckForUpdate(), c.flagSet);
        EXPECT_EQ(published.size(), c.flagSet ? 1 : 0);
        EXPECT_FALSE(checker->availableUpdate());
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requestCount(), 0);
    }
}

TEST_F(UpdateCheckerTest, AnUnparsableRunningVersionStillSendsTheRequest) {
    information->values.insert(QStringLiteral("CFBundleShortVersionString"),
                               QStringLiteral("1.4.0-beta"));
    server.setAnswer(ScriptedAnswer::http(200, releaseList()));
    auto checker = makeChecker();
    QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
    checker->checkForUpdate();
    ASSERT_TRUE(waitForPublication(published, 20'000));
    EXPECT_FALSE(checker->availableUpdate());
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(UpdateCheckerTest, AppendsToABaseWithoutAFinalSlash) {
    information->values.insert(QStringLiteral("PellumArchiveURL"),
                               server.address(QStringLiteral("/pellum/updates")).toString());
    server.setAnswer(ScriptedAnswer::http(200, releaseList()));
    auto checker = makeChecker();
    QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
    checker->checkForUpdate();
    ASSERT_TRUE(waitForPublication(published, 20'000));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(server.requestHeads().first().startsWith("GET /pellum/updates/releases.json "));
    ASSERT_TRUE(checker->availableUpdate());
    EXPECT_EQ(checker->availableUpdate()->downloadURL,
              server.address(QStringLiteral("/pellum/updates/Korvane-1.5.0-3.zip")));
}

TEST_F(UpdateCheckerTest, ChecksOncePerRunAndNeverWithdrawsTheResult) {
    server.setAnswer(ScriptedAnswer::http(200, releaseList()));
    auto checker = makeChecker();
    QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
    checker->checkForUpdate();
    checker->checkForUpdate();  // while in flight
    ASSERT_TRUE(waitForPublication(published, 20'000));
    checker->checkForUpdate();  // after completion
    checker->cancel();          // after completion: nothing to stop
    QCoreApplication::processEvents();
    EXPECT_FALSE(checker->isChecking());
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(published.size(), 1);
    EXPECT_TRUE(checker->didCheckForUpdate());
    ASSERT_TRUE(checker->availableUpdate());
    EXPECT_EQ(checker->availableUpdate()->version, QStringLiteral("1.5.0"));
}

TEST_F(UpdateCheckerTest, ACancelledCheckPublishesNoneAndChecksAgainNextTime) {
    server.setAnswer(ScriptedAnswer::silence());
    auto checker = makeChecker();
    QSignalSpy published(checker.get(), &UpdateChecker::availableUpdateChanged);
    checker->checkForUpdate();
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }, 20'000));
    checker->cancel();
    EXPECT_FALSE(checker->isChecking());
    EXPECT_FALSE(checker->didCheckForUpdate());
    ASSERT_EQ(published.size(), 1);
    EXPECT_FALSE(checker->availableUpdate());
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, wellBeforeTimeOut));

    server.setAnswer(ScriptedAnswer::http(200, releaseList()));
    checker->checkForUpdate();
    published.clear();
    ASSERT_TRUE(waitForPublication(published, 20'000));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_TRUE(checker->availableUpdate());
}

}  // namespace
}  // namespace korvane
