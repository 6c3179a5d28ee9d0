#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

#include "editors/lightroom/LightroomExchange.h"
#include "tests/editors/lightroom/LightroomTestSupport.h"
#include "tests/support/lightroom/FakeLightroomPlugin.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using test::FakeLightroomPlugin;

const QString unsafeFolder =
    QStringLiteral("Lightroom連携用フォルダを安全に使えません。別の保存先を選んでください。");
const QString preparationFailed =
    QStringLiteral("連携の準備ができませんでした。もう一度実行してください。");
const QString answerUnreadable =
    QStringLiteral("Lightroom Classicの応答ファイルを読み取れませんでした。");

using ExchangeFolder = test::JapaneseTest;
using ExchangeToken = test::JapaneseTest;
using Exchange = test::JapaneseTest;

mode_t modeOf(const QString& path) {
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

QString ensureOutcome() {
    try {
        LightroomExchange::ensureExchangeDirectory(test::parentFolderURL());
    } catch (const AppFailure& failure) {
        return failure.message();
    }
    return QString();
}

LightroomExchange exchangeWithInstructions() {
    return LightroomExchange([] { return QStringLiteral("INSTRUCTIONS"); });
}

QFuture<LightroomResponse> runExchange(
    FakeLightroomPlugin& plugin, std::chrono::milliseconds timeout = 60s,
    const LightroomRequest& request = LightroomRequest::snapshot()) {
    return exchangeWithInstructions().exchange(request, test::parentFolderURL(), timeout,
                                               plugin.opener());
}

TEST_F(ExchangeFolder, MakesAPrivateFolderAndUsesAnExistingSafeOne) {
    EXPECT_EQ(ensureOutcome(), QString());
    EXPECT_EQ(modeOf(test::exchangeFolderPath()), 0700u);
    test::writeTestFile(QStringLiteral(".korvane-lightroom-v2/kept"), "x");
    EXPECT_EQ(ensureOutcome(), QString());
    EXPECT_TRUE(QFile::exists(test::exchangeFolderPath() + QStringLiteral("/kept")));
}

TEST_F(ExchangeFolder, RefusesUnsafeFoldersAndLeavesThemAlone) {
    const QString path = test::exchangeFolderPath();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> verifyUntouched;
    };
    const QString elsewhere = test::testPath(QStringLiteral("elsewhere"));
    const std::vector<Case> cases = {
        {"open to group and others",
         [&] {
             ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
             ::chmod(QFile::encodeName(path).constData(), 0755);
         },
         [&] { EXPECT_EQ(modeOf(path), 0755u); }},
        {"group-writable only",
         [&] {
             ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
             ::chmod(QFile::encodeName(path).constData(), 0720);
         },
         [&] { EXPECT_EQ(modeOf(path), 0720u); }},
        {"a link to a private folder",
         [&] {
             ASSERT_EQ(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                                 QFile::encodeName(path).constData()),
                       0);
         },
         [&] { EXPECT_TRUE(QFileInfo(path).isSymLink()); }},
        {"a file", [&] { test::writeTestFile(QStringLiteral(".korvane-lightroom-v2"), "x"); },
         [&] { EXPECT_TRUE(QFileInfo(path).isFile()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(ensureOutcome(), unsafeFolder);
        c.verifyUntouched();
        QFile::remove(path);
        ::rmdir(QFile::encodeName(path).constData());
        ::rmdir(QFile::encodeName(elsewhere).constData());
    }
}

TEST_F(ExchangeFolder, RefusesAFolderOfAnotherOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    const QByteArray path = QFile::encodeName(test::exchangeFolderPath());
    ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
    ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    EXPECT_EQ(ensureOutcome(), unsafeFolder);
}

TEST_F(ExchangeFolder, AParentThatIsMissingCannotBeWritten) {
    EXPECT_THROW(LightroomExchange::ensureExchangeDirectory(
                     QUrl::fromLocalFile(test::testPath(QStringLiteral("missing/deeper")))),
                 AppFailure);
}

TEST_F(ExchangeToken, IsSixtyFourLowerCaseHexDigitsAndNewEachTime) {
    const QString first = LightroomExchange::makeToken();
    const QString second = LightroomExchange::makeToken();
    static const QRegularExpression form(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch());
    EXPECT_NE(first, second);
    const auto fixed = [](QByteArray& buffer) {
        for (qsizetype i = 0; i < buffer.size(); ++i) {
            buffer[i] = static_cast<char>(i == 0 ? 0xAB : i);
        }
        return true;
    };
    EXPECT_TRUE(LightroomExchange::makeToken(fixed).startsWith(QStringLiteral("ab0102")));
}

TEST_F(ExchangeToken, NoRandomBytesStopsBeforeAnyFolderIsMade) {
    FakeLightroomPlugin plugin(test::parentFolderURL());
    const LightroomExchange exchange({}, [](QByteArray&) { return false; });
    EXPECT_EQ(test::outcomeText(exchange.exchange(LightroomRequest::snapshot(),
                                                  test::parentFolderURL(), 10s, plugin.opener())),
              preparationFailed);
    EXPECT_FALSE(QFileInfo::exists(test::exchangeFolderPath()));
    EXPECT_TRUE(plugin.startURLs.isEmpty());
}

TEST_F(ExchangeToken, AnExistingTokenFolderIsAFailureAndStays) {
    const auto fixed = [](QByteArray& buffer) {
        buffer.fill('\x11');
        return true;
    };
    const QString token = LightroomExchange::makeToken(fixed);
    test::writeTestFile(QStringLiteral(".korvane-lightroom-v2/") + token + QStringLiteral("/mine"),
                        "someone's");
    ::chmod(QFile::encodeName(test::exchangeFolderPath()).constData(), 0700);
    FakeLightroomPlugin plugin(test::parentFolderURL());
    const LightroomExchange exchange({}, fixed);
    EXPECT_EQ(test::outcomeText(exchange.exchange(LightroomRequest::snapshot(),
                                                  test::parentFolderURL(), 10s, plugin.opener())),
              preparationFailed);
    EXPECT_TRUE(QFile::exists(test::exchangeFolderPath() + QLatin1Char('/') + token +
                              QStringLiteral("/mine")));
}

TEST_F(Exchange, WritesACompactRequestAndOpensTheStartURL) {
    FakeLightroomPlugin plugin(test::parentFolderURL());
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QFuture<LightroomResponse> future = runExchange(plugin, 90s);
    EXPECT_EQ(test::outcomeText(future), QString());
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    ASSERT_EQ(plugin.startURLs.size(), 1);
    const QString url = plugin.startURLs.first().toString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("lightroom://local.korvane.bridge.file/v2?token=")));
    EXPECT_EQ(url.size(), 47 + 64);
    ASSERT_EQ(plugin.pendingRequests.size(), 1);
    const QJsonObject pending = plugin.pendingRequests.first();
    const qint64 expiresAt = pending.value(QStringLiteral("expiresAt")).toInteger();
    EXPECT_GE(expiresAt, before + 91);
    EXPECT_LE(expiresAt, after + 91);
    EXPECT_EQ(pending.value(QStringLiteral("request")).toObject(),
              (QJsonObject{{QStringLiteral("protocolVersion"), 2},
                           {QStringLiteral("action"), QStringLiteral("snapshot")}}));
    EXPECT_FALSE(plugin.requestBytes.first().contains('\n'));
    EXPECT_FALSE(plugin.requestBytes.first().contains(": "));

    const LightroomResponse answer = future.result();
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.snapshot, plugin.catalog.snapshot());
    EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
}

TEST_F(Exchange, JudgesTheAnswerFileAndAlwaysRemovesTheTokenFolder) {
    using File = FakeLightroomPlugin::AnswerFile;
    const QByteArray okAnswer = R"({"protocolVersion":2,"ok":true})";
    struct Case {
        const char* name;
        File file;
        std::optional<qint64> size;
        std::optional<QByteArray> bytes;
        QString outcome;
    };
    const std::vector<Case> cases = {
        {"empty", File::regular, 0, okAnswer, answerUnreadable},
        {"exactly the limit", File::regular, LightroomExchange::maxFileBytes, okAnswer, QString()},
        {"one byte past the limit", File::regular, LightroomExchange::maxFileBytes + 1, okAnswer,
         answerUnreadable},
        {"a link", File::symbolicLink, {}, okAnswer, answerUnreadable},
        {"a named pipe", File::fifo, {}, {}, answerUnreadable},
        {"a folder", File::directory, {}, {}, answerUnreadable},
        {"not JSON", File::regular, {}, QByteArray("{\"protocolVersion\":2,"), "decoding error"},
        {"ok as a text",
         File::regular,
         {},
         QByteArray(R"({"protocolVersion":2,"ok":"true"})"),
         "decoding error"},
        {"protocol version 1",
         File::regular,
         {},
         QByteArray(R"({"protocolVersion":1,"ok":true})"),
         QStringLiteral("Lightroomプラグインを最新版に更新してください。")},
        {"not ok, with an error",
         File::regular,
         {},
         QByteArray(R"({"protocolVersion":2,"ok":false,"error":"busy"})"),
         QString()},
        {"not ok, error null",
         File::regular,
         {},
         QByteArray(R"({"protocolVersion":2,"ok":false,"error":null,"extra":[1]})"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLightroomPlugin plugin(test::parentFolderURL());
        plugin.answerFile = c.file;
        plugin.answerSize = c.size;
        if (c.bytes) {
            plugin.answerBytes = [bytes = *c.bytes](const QJsonObject&) { return bytes; };
        }
        const QFuture<LightroomResponse> future = runExchange(plugin);
        EXPECT_EQ(test::outcomeText(future), c.outcome);
        EXPECT_TRUE(test::exchangeFolderEntries().isEmpty())
            << test::exchangeFolderEntries().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(Exchange, AnAnswerThatIsNotOkIsReturnedAsItIs) {
    FakeLightroomPlugin plugin(test::parentFolderURL());
    plugin.answerBytes = [](const QJsonObject&) {
        return QByteArray(R"({"protocolVersion":2,"ok":false,"error":"busy"})");
    };
    const QFuture<LightroomResponse> future = runExchange(plugin);
    ASSERT_EQ(test::outcomeText(future), QString());
    EXPECT_FALSE(future.result().ok);
    EXPECT_EQ(future.result().error, QStringLiteral("busy"));
}

TEST_F(Exchange, TimesOutWithoutBlockingTheEventLoop) {
    const QString timeout = QStringLiteral(
        "Lightroom Classicから応答がありません。Classicを起動し、専用プラグインを追加・有効化してください。\n\nINSTRUCTIONS\n\n変更が途中の場合は「星・カラー変更を元に戻す」を使えます。");
    struct Case {
        const char* name;
        FakeLightroomPlugin::AnswerFile file;
        std::chrono::milliseconds openDelay;
    };
    // The second answer is in place by the time the slow opener returns, but after the deadline.
    const std::vector<Case> cases = {
        {"no answer", FakeLightroomPlugin::AnswerFile::none, 0ms},
        {"opening outlasts the deadline", FakeLightroomPlugin::AnswerFile::regular, 1500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLightroomPlugin plugin(test::parentFolderURL());
        plugin.answerFile = c.file;
        plugin.openDelay = c.openDelay;
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        EXPECT_EQ(test::outcomeText(runExchange(plugin, 500ms)), timeout);
        // A blocking wait would starve the ticker; a loaded machine may still delay a few ticks.
        EXPECT_GT(ticks, 2);
        EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
    }
}

TEST_F(Exchange, AnAnswerArrivingWhilePollingIsRead) {
    FakeLightroomPlugin plugin(test::parentFolderURL());
    plugin.answerDelay = 180ms;
    EXPECT_EQ(test::outcomeText(runExchange(plugin)), QString());
    EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
}

TEST_F(Exchange, TheOpenersFailurePassesThrough) {
    FakeLightroomPlugin plugin(test::parentFolderURL());
    plugin.openFailure = QStringLiteral("refused");
    EXPECT_EQ(test::outcomeText(runExchange(plugin)), QStringLiteral("refused"));
    EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
}

TEST_F(Exchange, CancellingStopsTheWaitAndRemovesTheFolder) {
    FakeLightroomPlugin plugin(test::parentFolderURL());
    plugin.answerFile = FakeLightroomPlugin::AnswerFile::none;
    QFuture<LightroomResponse> future = runExchange(plugin);
    QTimer::singleShot(120ms, [future]() mutable { future.cancel(); });
    EXPECT_EQ(test::outcomeText(future), QStringLiteral("cancelled"));
    EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
    EXPECT_EQ(plugin.startURLs.size(), 1);
}

TEST_F(Exchange, ARequestPastTheLimitIsRefusedBeforeAnythingOpens) {
    QList<LightroomChange> changes;
    const QString label(4000, QLatin1Char('x'));
    for (int i = 0; i < 8500; ++i) {
        changes.append({QString::number(i), {0, QString()}, {1, label}});
    }
    const LightroomRequest request = LightroomRequest::apply(CaptureSnapshot{}, {}, changes);
    FakeLightroomPlugin plugin(test::parentFolderURL());
    EXPECT_EQ(test::outcomeText(runExchange(plugin, 10s, request)),
              QStringLiteral("対象が多すぎます。フォルダを絞って実行してください。"));
    EXPECT_TRUE(plugin.startURLs.isEmpty());
    EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
}

}  // namespace
}  // namespace korvane
