#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "editors/lightroom/LightroomBridge.h"
#include "platform/SystemError.h"
#include "records/PlatformWording.h"
#include "tests/editors/lightroom/LightroomTestSupport.h"
#include "tests/support/lightroom/FakeLightroomPlugin.h"
#include "tests/support/platform/ScriptedApplicationLocator.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using test::FakeLightroomPlugin;

const QString notSavedLine = QStringLiteral(
    "プラグインは、保存するときに自分で選んだフォルダの中に「Korvane-2.0.lrplugin」という名前で保存されます。");

QString instructionsWith(const QString& thirdLine) {
    return QStringLiteral(
               "① コルヴァーネの「設定 → 写真ソフトとの連携」でLightroom Classicを選び、「Lightroomプラグインを保存…」を押します。\n") +
           platformWording(PlatformText::unsyncedFolderOnThisComputer) + QLatin1Char('\n') +
           thirdLine +
           QStringLiteral(
               "\n② Classicの「ファイル → プラグインマネージャー → 追加」で、その「Korvane-2.0.lrplugin」を選び、有効にします。");
}

// A bridge over a scripted application, memory defaults and counted folder access, with the
// plug-in saved into the test folder unless a test says otherwise.
class LightroomBridgeTest : public ::testing::Test {
public:
    void SetUp() override {
        test::useJapanese();
        locator->running.insert(LightroomBridge::applicationIdentifier());
        locator->installed.insert(
            LightroomBridge::applicationIdentifier(),
            {QStringLiteral("/Applications/Catalog.app"), QStringLiteral("13.1")});
        plugin.attach(*locator);
        test::writeTestFile(QStringLiteral("Korvane-2.0.lrplugin/Info.lua"), "return {}");
        preferences->setValue(LightroomPluginFolder::bookmarkKey(), test::testFolder().toUtf8());
    }

    LightroomBridge bridge(std::chrono::milliseconds timeout = 60s) {
        LightroomBridge::Environment environment;
        environment.locator = locator;
        environment.preferences = preferences;
        environment.timeout = timeout;
        environment.access = {[this](const QUrl&) {
                                  ++accessStarts;
                                  return grantAccess;
                              },
                              [this](const QUrl&) { ++accessStops; }};
        environment.bookmarkIsStale = [this](const QByteArray&) { return stale; };
        return LightroomBridge(environment);
    }

    QString performOutcome(const LightroomRequest& request = LightroomRequest::snapshot()) {
        return test::outcomeText(bridge().perform(request));
    }

    std::shared_ptr<test::ScriptedApplicationLocator> locator =
        std::make_shared<test::ScriptedApplicationLocator>();
    std::shared_ptr<Preferences> preferences = makeMemoryPreferences();
    FakeLightroomPlugin plugin{test::parentFolderURL()};
    bool grantAccess = true;
    bool stale = false;
    int accessStarts = 0;
    int accessStops = 0;
};

TEST_F(LightroomBridgeTest, PerformsARequestAndEndsTheFolderAccessOnce) {
    const QFuture<LightroomResponse> future = bridge().perform(LightroomRequest::snapshot());
    ASSERT_EQ(test::outcomeText(future), QString());
    EXPECT_TRUE(future.result().ok);
    ASSERT_EQ(locator->opened.size(), 1);
    EXPECT_EQ(locator->opened.first().identifier, QStringLiteral("com.adobe.LightroomClassicCC7"));
    EXPECT_EQ(accessStarts, 1);
    EXPECT_EQ(accessStops, 1);
    EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
}

TEST_F(LightroomBridgeTest, RefusesBeforeTouchingAnyFile) {
    const QString savedLine = QStringLiteral("最後に保存した場所：") + test::testFolder() +
                              QStringLiteral("/Korvane-2.0.lrplugin");
    struct Case {
        const char* name;
        std::function<void(LightroomBridgeTest&)> arrange;
        QString outcome;
        int starts;
    };
    const std::vector<Case> cases = {
        {"not running", [](LightroomBridgeTest& t) { t.locator->running.clear(); },
         QStringLiteral(
             "Lightroom Classicを起動し、対象のフォルダかコレクションを開いてください。"),
         0},
        {"not installed", [](LightroomBridgeTest& t) { t.locator->installed.clear(); },
         QStringLiteral("Lightroom Classicを開けませんでした。"), 0},
        {"no folder saved",
         [](LightroomBridgeTest& t) {
             t.preferences->remove(LightroomPluginFolder::bookmarkKey());
         },
         instructionsWith(notSavedLine), 0},
        {"the saved folder is gone",
         [](LightroomBridgeTest& t) {
             t.preferences->setValue(LightroomPluginFolder::bookmarkKey(),
                                     test::testPath(QStringLiteral("gone")).toUtf8());
         },
         instructionsWith(notSavedLine), 0},
        {"access refused", [](LightroomBridgeTest& t) { t.grantAccess = false; },
         QStringLiteral(
             "Lightroom連携用フォルダを開けません。プラグインの保存先を選び直してください。"),
         1},
        {"no manifest",
         [](LightroomBridgeTest&) {
             QFile::remove(test::testPath(QStringLiteral("Korvane-2.0.lrplugin/Info.lua")));
         },
         instructionsWith(savedLine), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        locator = std::make_shared<test::ScriptedApplicationLocator>();
        preferences = makeMemoryPreferences();
        grantAccess = true;
        accessStarts = accessStops = 0;
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(performOutcome(), c.outcome);
        EXPECT_EQ(accessStarts, c.starts);
        EXPECT_EQ(accessStops,
                  c.outcome.startsWith(QStringLiteral("Lightroom連携用")) ? 0 : c.starts);
        EXPECT_FALSE(QFileInfo::exists(test::exchangeFolderPath()));
        EXPECT_TRUE(locator->opened.isEmpty());
    }
}

TEST_F(LightroomBridgeTest, AnAnswerThatIsNotOkFailsWithThePluginsError) {
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {R"({"protocolVersion":2,"ok":false,"error":"カタログがロックされています"})",
         QStringLiteral(
             "Lightroom Classicの操作を完了できませんでした。\nカタログがロックされています")},
        {R"({"protocolVersion":2,"ok":false})",
         QStringLiteral("Lightroom Classicの操作を完了できませんでした。\n")},
    };
    for (const auto& [bytes, outcome] : cases) {
        plugin.answerBytes = [bytes](const QJsonObject&) { return bytes; };
        EXPECT_EQ(performOutcome(), outcome);
    }
    EXPECT_EQ(accessStops, 2);
}

TEST_F(LightroomBridgeTest, AFailedExchangeEndsTheAccessAndPassesThrough) {
    plugin.answerFile = FakeLightroomPlugin::AnswerFile::none;
    const QString outcome = test::outcomeText(bridge(100ms).perform(LightroomRequest::snapshot()));
    EXPECT_TRUE(outcome.startsWith(QStringLiteral("Lightroom Classicから応答がありません。")));
    // The instructions inside the timeout message are the bridge's, with its saved folder.
    EXPECT_TRUE(outcome.contains(QStringLiteral("最後に保存した場所：") + test::testFolder()));
    EXPECT_EQ(accessStops, 1);
    EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
}

TEST_F(LightroomBridgeTest, CancellingStopsTheExchangeAndEndsTheAccess) {
    plugin.answerFile = FakeLightroomPlugin::AnswerFile::none;
    const LightroomBridge lightroom = bridge(600s);
    using Start = std::function<QFuture<LightroomResponse>()>;
    const std::vector<std::pair<const char*, Start>> cases = {
        {"perform", [&] { return lightroom.perform(LightroomRequest::snapshot()); }},
        {"snapshot", [&] { return lightroom.snapshot(); }},
    };
    for (const auto& [name, start] : cases) {
        SCOPED_TRACE(name);
        accessStops = 0;
        QFuture<LightroomResponse> future = start();
        QTimer::singleShot(100ms, [future]() mutable { future.cancel(); });
        EXPECT_EQ(test::outcomeText(future), QStringLiteral("cancelled"));
        EXPECT_EQ(accessStops, 1);
        EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
    }
}

TEST_F(LightroomBridgeTest, SnapshotAnswersAreValidated) {
    const QString incomplete =
        QStringLiteral("Lightroom Classicの応答が不完全です。プラグインを確認してください。");
    using CatalogEdit = std::function<void(test::FakeLightroomCatalog&)>;
    using AnswerEdit = std::function<void(QJsonObject&)>;
    const auto editMarks = [](std::function<void(QJsonArray&)> edit) -> AnswerEdit {
        return [edit](QJsonObject& answer) {
            QJsonArray marks = answer.value(QStringLiteral("marks")).toArray();
            edit(marks);
            answer.insert(QStringLiteral("marks"), marks);
        };
    };
    const auto markField = [editMarks](int index, const char* key, QJsonValue value) {
        return editMarks([=](QJsonArray& marks) {
            QJsonObject mark = marks.at(index).toObject();
            mark.insert(QString::fromLatin1(key), value);
            marks.replace(index, mark);
        });
    };
    struct Case {
        const char* name;
        CatalogEdit catalogEdit;
        AnswerEdit answerEdit;
        QString outcome;
    };
    const std::vector<Case> cases = {
        {"as the plug-in gives it", {}, {}, QString()},
        {"no photos", [](auto& c) { c.photos.clear(); }, {}, QString()},
        {"no snapshot",
         {},
         [](QJsonObject& a) { a.remove(QStringLiteral("snapshot")); },
         incomplete},
        {"no marks", {}, [](QJsonObject& a) { a.remove(QStringLiteral("marks")); }, incomplete},
        {"a mark missing", {}, editMarks([](QJsonArray& m) { m.removeLast(); }), incomplete},
        {"a mark for another photo", {}, markField(2, "id", QStringLiteral("Q-9")), incomplete},
        {"a rating of 6", {}, markField(0, "rating", 6), incomplete},
        {"a rating of -1", {}, markField(0, "rating", -1), incomplete},
        {"a label with a line feed",
         {},
         markField(1, "label", QStringLiteral("Red\n")),
         incomplete},
        {"a label with a zero-width space",
         {},
         markField(1, "label", QStringLiteral("Red\u200B")),
         incomplete},
        {"a label of 4,097 bytes",
         {},
         markField(1, "label", QString(4097, QLatin1Char('x'))),
         incomplete},
        {"a label of 4,096 bytes",
         {},
         markField(1, "label", QString(4096, QLatin1Char('x'))),
         QString()},
        {"two photos with one id",
         [](auto& c) { c.photos[1].id = c.photos[0].id; },
         {},
         incomplete},
        {"an empty id", [](auto& c) { c.photos[0].id.clear(); }, {}, incomplete},
        {"an id of 257 bytes",
         [](auto& c) { c.photos[0].id = QString(257, QLatin1Char('i')); },
         {},
         incomplete},
        {"an id of 256 bytes",
         [](auto& c) { c.photos[0].id = QString(256, QLatin1Char('i')); },
         {},
         QString()},
        {"a name of 4,097 bytes",
         [](auto& c) { c.photos[0].name = QString(4097, QLatin1Char('n')); },
         {},
         incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plugin.catalog = test::FakeLightroomCatalog::sample();
        if (c.catalogEdit) {
            c.catalogEdit(plugin.catalog);
        }
        plugin.editAnswer = c.answerEdit;
        EXPECT_EQ(test::outcomeText(bridge().snapshot()), c.outcome);
    }
}

TEST_F(LightroomBridgeTest, ASnapshotOfMoreThanOneHundredThousandPhotosIsRefused) {
    LightroomResponse answer;
    answer.ok = true;
    answer.protocolVersion = 2;
    answer.snapshot = CaptureSnapshot{};
    answer.marks = QList<LightroomResponse::MarkedPhoto>();
    for (int i = 0; i < 100001; ++i) {
        answer.snapshot->variants.append({QString::number(i), QStringLiteral("n"), true, i, {}});
        answer.marks->append({QString::number(i), 0, QString()});
    }
    EXPECT_THROW(LightroomBridge::validateSnapshot(answer), AppFailure);
    answer.snapshot->variants.removeLast();
    answer.marks->removeLast();
    EXPECT_NO_THROW(LightroomBridge::validateSnapshot(answer));
}

TEST_F(LightroomBridgeTest, TellsWhereThePluginWasSaved) {
    const LightroomPluginFolder folder = bridge().pluginFolder();
    EXPECT_EQ(folder.lastSavedLocationText(), QStringLiteral("最後に保存した場所：") +
                                                  test::testFolder() +
                                                  QStringLiteral("/Korvane-2.0.lrplugin"));
    EXPECT_EQ(folder.instructions().split(QLatin1Char('\n')).size(), 4);
    preferences->remove(LightroomPluginFolder::bookmarkKey());
    EXPECT_EQ(folder.lastSavedLocationText(), notSavedLine);
    EXPECT_EQ(folder.instructions(), instructionsWith(notSavedLine));
}

TEST_F(LightroomBridgeTest, SavesAndResolvesTheFolderBookmark) {
    const LightroomPluginFolder folder = bridge().pluginFolder();
    const QString chosen = test::testPath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    folder.saveBookmark(QUrl::fromLocalFile(chosen));
    EXPECT_EQ(preferences->value(LightroomPluginFolder::bookmarkKey()).toByteArray(),
              chosen.toUtf8());
    EXPECT_EQ(folder.resolve(), QUrl::fromLocalFile(chosen));
    // A folder that is not there is not remembered, and the earlier one stays.
    EXPECT_THROW(folder.saveBookmark(QUrl::fromLocalFile(test::testPath(QStringLiteral("absent")))),
                 SystemError);
    EXPECT_EQ(preferences->value(LightroomPluginFolder::bookmarkKey()).toByteArray(),
              chosen.toUtf8());
}

TEST_F(LightroomBridgeTest, AStaleBookmarkIsReplacedUnderTheSameKey) {
    const QByteArray unclean = (test::testFolder() + QStringLiteral("/./")).toUtf8();
    preferences->setValue(LightroomPluginFolder::bookmarkKey(), unclean);
    stale = true;
    const LightroomPluginFolder folder = bridge().pluginFolder();
    EXPECT_EQ(folder.resolve(), test::parentFolderURL());
    EXPECT_EQ(preferences->value(LightroomPluginFolder::bookmarkKey()).toByteArray(),
              test::testFolder().toUtf8());
    EXPECT_EQ(accessStarts, 1);
    EXPECT_EQ(accessStops, 1);
    grantAccess = false;
    EXPECT_THROW(folder.resolve(), AppFailure);
}

TEST_F(LightroomBridgeTest, ReportsTheInstalledVersion) {
    EXPECT_EQ(LightroomBridge::installedVersion(*locator), QStringLiteral("13.1"));
    locator->installed.clear();
    EXPECT_EQ(LightroomBridge::installedVersion(*locator), std::nullopt);
    EXPECT_EQ(LightroomBridge::installedVersion(), std::nullopt);
}

}  // namespace
}  // namespace korvane
