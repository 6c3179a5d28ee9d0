#include <QDir>
#include <QFileInfo>

#include "WorkspaceTestSupport.h"
#include "editors/lightroom/LightroomPluginFolder.h"
#include "records/PlatformWording.h"
#include "workspace/PluginFolderCopy.h"

namespace korvane::test {
namespace {

using MarkingSettings = StoreTest;

CaptureMarkingSettings settings(bool automatic, std::optional<qint64> rating,
                                std::optional<CaptureColor> color) {
    return CaptureMarkingSettings{automatic, rating, color, false};
}

TEST_F(MarkingSettings, eachEditorKeepsItsOwnCheckedSettings) {
    EXPECT_EQ(store().markingSettings(), CaptureMarkingSettings::whenNoneStored());
    struct Case {
        const char* label;
        PhotoEditor editor;
        CaptureMarkingSettings value;
        std::optional<QString> error;
    };
    const QString noColour = QStringLiteral("Lightroom Classicではこの色を使えません。");
    const QList<Case> cases{
        {"off, nothing set", PhotoEditor::captureOne, settings(false, std::nullopt, std::nullopt),
         std::nullopt},
        {"pink in Capture One", PhotoEditor::captureOne, settings(true, 3, CaptureColor::pink),
         std::nullopt},
        {"pink in Lightroom Classic, off", PhotoEditor::lightroomClassic,
         settings(false, std::nullopt, CaptureColor::pink), noColour},
        {"orange in Lightroom Classic", PhotoEditor::lightroomClassic,
         settings(true, 5, CaptureColor::orange), noColour},
        {"rating out of range", PhotoEditor::captureOne, settings(false, 6, std::nullopt),
         QStringLiteral("星は1〜5から選んでください。")},
        {"automatic with nothing", PhotoEditor::lightroomClassic,
         settings(true, std::nullopt, std::nullopt),
         QStringLiteral("自動で付ける星かカラータグを選んでください。")},
        {"purple in Lightroom Classic", PhotoEditor::lightroomClassic,
         settings(true, 4, CaptureColor::purple), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store().setEditor(c.editor);
        const Database before = store().db();
        store().setError(std::nullopt);
        EXPECT_EQ(store().saveMarkingSettings(c.value), !c.error.has_value());
        if (c.error) {
            EXPECT_EQ(error(), *c.error);
            EXPECT_EQ(store().db(), before);
        } else {
            EXPECT_EQ(store().markingSettings(), c.value);
        }
    }
    EXPECT_EQ(store().db().captureMarking, settings(true, 3, CaptureColor::pink));
    EXPECT_EQ(store().db().lightroomMarking, settings(true, 4, CaptureColor::purple));
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
}

TEST_F(MarkingSettings, storageFailedRefusesTheSettings) {
    writeTestFile(QStringLiteral("store/lists.json"), "{");
    harness.makeStore();
    EXPECT_FALSE(store().saveMarkingSettings(settings(true, 5, std::nullopt)));
    EXPECT_EQ(error(), guardText);
}

class PluginSaving : public StoreTest {
public:
    void SetUp() override {
        writeTestFile(QStringLiteral("plugin-source/Info.lua"), "return {}\n");
        writeTestFile(QStringLiteral("plugin-source/lib/Bridge.lua"), "-- bridge\n");
        QDir().mkpath(folder());
        StoreTest::SetUp();
    }
    static QString folder() { return testPath(QStringLiteral("chosen")); }
    static QString target() { return folder() + QStringLiteral("/Korvane-2.0.lrplugin"); }
    void save() {
        harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(folder())});
        store().saveLightroomPlugin();
    }
    QString savedStatus() {
        return QStringLiteral("最後に保存した場所：") + target() +
               QStringLiteral(
                   "\nClassicの「ファイル → プラグインマネージャー → 追加」で、保存したプラグインを選んでください。");
    }
};

TEST_F(PluginSaving, copiesThePluginOnceAndRemembersTheFolder) {
    save();
    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(), savedStatus());
    QFile bridge(target() + QStringLiteral("/lib/Bridge.lua"));
    ASSERT_TRUE(bridge.open(QIODevice::ReadOnly));
    EXPECT_EQ(bridge.readAll(), QByteArray("-- bridge\n"));
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/.korvane-lightroom-v2")).isDir());
    EXPECT_EQ(harness.desktop->revealedFiles(), QStringList{target()});
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".korvane-lightroom-v2"),
                           QStringLiteral("Korvane-2.0.lrplugin")}));
    const OpenPanelRequest asked = harness.panels->openPanels().first();
    EXPECT_EQ(asked.title, QStringLiteral("プラグインの保存先フォルダを選ぶ"));
    EXPECT_TRUE(asked.canCreateDirectories);
    EXPECT_FALSE(asked.canChooseFiles);

    // The same plug-in again: nothing copied, the folder remembered and shown again.
    store().setStatus(QString());
    save();
    EXPECT_FALSE(store().error().has_value());
    EXPECT_EQ(store().status(), savedStatus());
    EXPECT_EQ(harness.desktop->revealedFiles().size(), 2);
}

TEST_F(PluginSaving, refusalsLeaveAnythingThereUntouched) {
    struct Case {
        const char* label;
        std::function<void(PluginSaving&)> prepare;
        QString message;
    };
    const QString same =
        QStringLiteral("同じ名前のプラグインがあります。別の保存先を選んでください。");
    const QList<Case> cases{
        {"an older plug-in",
         [](PluginSaving&) {
             writeTestFile(QStringLiteral("chosen/Korvane-2.0.lrplugin/Info.lua"), "old");
         },
         same},
        {"an extra file",
         [](PluginSaving&) {
             writeTestFile(QStringLiteral("chosen/Korvane-2.0.lrplugin/Info.lua"), "return {}\n");
             writeTestFile(QStringLiteral("chosen/Korvane-2.0.lrplugin/lib/Bridge.lua"),
                           "-- bridge\n");
             writeTestFile(QStringLiteral("chosen/Korvane-2.0.lrplugin/extra"), "");
         },
         same},
        {"a link by that name",
         [](PluginSaving&) { QFile::link(testPath(QStringLiteral("plugin-source")), target()); },
         same},
        {"a network folder",
         [](PluginSaving& t) { t.harness.fileSystemInfo->setLocal(folder(), false); },
         platformWording(PlatformText::unsyncedFolderOnThisComputer)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        harness.fileSystemInfo->setLocal(folder(), true);
        c.prepare(*this);
        const QStringList before =
            QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        store().setStatus(QString());
        save();
        EXPECT_EQ(error(), c.message);
        EXPECT_TRUE(store().status().isEmpty());
        EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  before);
    }
}

TEST_F(PluginSaving, aMissingPluginOrACancelledPanel) {
    harness.panels->expectOpenPanel(std::nullopt);
    store().saveLightroomPlugin();
    EXPECT_FALSE(store().error().has_value());
    EXPECT_FALSE(QFileInfo::exists(target()));

    QDir(testPath(QStringLiteral("plugin-source"))).removeRecursively();
    harness.makeStore();
    store().saveLightroomPlugin();
    EXPECT_EQ(error(), QStringLiteral("プラグインが見つかりません。アプリを入れ直してください。"));
}

TEST(PluginFolderCopy, neverReplacesAndLeavesNothingBehind) {
    const QString parent = testPath(QStringLiteral("parent"));
    QDir().mkpath(parent);
    const QList<PluginFile> files{{QStringLiteral("Info.lua"), "a"},
                                  {QStringLiteral("sub/deeper/x.lua"), "b"}};
    ASSERT_EQ(copyPluginFolder(parent, QStringLiteral("P"), files), std::nullopt);
    EXPECT_TRUE(folderMatchesPlugin(parent + QStringLiteral("/P"), files));

    // Something took the name meanwhile: the copy fails, and no temporary folder stays.
    EXPECT_NE(copyPluginFolder(parent, QStringLiteral("P"), files), std::nullopt);
    writeTestFile(QStringLiteral("parent/Q"), "a file");
    EXPECT_NE(copyPluginFolder(parent, QStringLiteral("Q"), files), std::nullopt);
    EXPECT_NE(copyPluginFolder(parent, QStringLiteral("R"), {{QStringLiteral("../escape"), "x"}}),
              std::nullopt);
    EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("P"), QStringLiteral("Q")}));
    EXPECT_FALSE(folderMatchesPlugin(parent + QStringLiteral("/P"), {files.first()}));
}

}  // namespace
}  // namespace korvane::test
