#include <QDir>
#include <QSysInfo>

#include "ViewTestSupport.h"
#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/SegmentedControl.h"
#include "main_window/settings/SettingsView.h"
#include "names/ListSummaries.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

using test::ViewTest;
using test::WindowHarness;

class SettingsViewTest : public ViewTest {
public:
    SettingsView& open() {
        if (!shown) {
            show();
            shown = true;
        }
        return sheet<SettingsView>(AppSheet::settings);
    }
    // The sheet over a store opened here, with the system's text from a source of the test.
    SettingsView& openWithSystem(const QString& system) {
        show();
        shown = true;
        WindowServices services = window.windowServices();
        services.operatingSystemText = [system] { return system; };
        auto* made = new SettingsView(SheetContext{store(), window.language, services, host(),
                                                   [this] { host().close(SheetLayer::appSheet); }});
        host().present(SheetLayer::appSheet, made);
        return *made;
    }
    static bool visible(const QWidget& root, const char* name) {
        return child<QWidget>(root, name).isVisibleTo(root.window());
    }
    void switchEditor(SettingsView& settings, PhotoEditor editor) {
        auto& picker = child<SegmentedControl>(settings, "editorPicker");
        QTest::mouseClick(picker.segment(static_cast<int>(allPhotoEditors().indexOf(editor))),
                          Qt::LeftButton);
    }

    bool shown = false;
};

TEST_F(SettingsViewTest, TheRestoreOfThePreviousSaveIsOfferedOnlyWhileStorageFailed) {
    {
        SCOPED_TRACE("storage fine");
        SettingsView& settings = open();
        EXPECT_EQ(button(settings, QStringLiteral("前回の保存から復元")), nullptr);
    }
    WindowHarness harness;
    harness.language.setChoice(AppLanguage::japanese);
    Database good = Database::init();
    good.lists[0].title = QStringLiteral("kept");
    WindowHarness::storeDatabase(good);
    QFile::copy(test::testPath(QStringLiteral("store/lists.json")),
                test::testPath(QStringLiteral("store/lists.previous.json")));
    WindowHarness::spoilStoredDatabase();
    harness.showMainView();
    ASSERT_TRUE(harness.store().storageFailed());
    harness.store().setError(std::nullopt);
    harness.store().setSheet(AppSheet::settings);
    SheetPanel& settings = *harness.mainView().sheetHost().panel(SheetLayer::appSheet);
    QAbstractButton* restore = button(settings, QStringLiteral("前回の保存から復元"));
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->palette().color(QPalette::ButtonText),
              kitColor(ColorRole::orange, restore->palette()));
    restore->click();
    EXPECT_FALSE(harness.store().storageFailed());
    EXPECT_EQ(harness.store().activeList()->title, QStringLiteral("kept"));
    EXPECT_EQ(button(settings, QStringLiteral("前回の保存から復元")), nullptr);
}

TEST_F(SettingsViewTest, TheEditorSectionFollowsTheChosenEditor) {
    SettingsView& settings = open();
    EXPECT_TRUE(visible(settings, "captureOneBox"));
    EXPECT_FALSE(visible(settings, "lightroomItems"));
    EXPECT_NE(button(settings, QStringLiteral("診断情報をコピー")), nullptr);
    EXPECT_EQ(child<QLabel>(settings, "captureOneVersion").text(), captureOneVersion);
    EXPECT_EQ(child<QLabel>(settings, "captureOneMarkingSummary").font().bold(), true);
    EXPECT_TRUE(test::showsText(settings, QStringLiteral("OS")));
    EXPECT_TRUE(test::showsText(
        settings,
        QStringLiteral(
            "写真の選択と、設定した星・カラータグの変更は、Capture Oneとの連携で行います。")));

    switchEditor(settings, PhotoEditor::lightroomClassic);
    EXPECT_EQ(store().editor(), PhotoEditor::lightroomClassic);
    EXPECT_FALSE(visible(settings, "captureOneBox"));
    EXPECT_TRUE(visible(settings, "lightroomItems"));
    EXPECT_EQ(button(settings, QStringLiteral("診断情報をコピー")), nullptr);
    EXPECT_TRUE(test::showsText(
        settings, QStringLiteral("Lightroom Classic 対応するアプリが見つかりません")));
    EXPECT_FALSE(child<QLabel>(settings, "lightroomMarkingSummary").font().bold());
    EXPECT_NE(button(settings, QStringLiteral("Lightroomプラグインを保存…")), nullptr);

    // The menu's picker swaps the sections too, and the summary is the chosen editor's.
    Database db = store().db();
    CaptureMarkingSettings marking = CaptureMarkingSettings::whenNoneStored();
    marking.automatic = true;
    ASSERT_TRUE(store().saveMarkingSettings(marking));
    store().setEditor(PhotoEditor::captureOne);
    EXPECT_TRUE(visible(settings, "captureOneBox"));
    EXPECT_EQ(child<QLabel>(settings, "captureOneMarkingSummary").text(),
              CaptureMarkingSettings::whenNoneStored().markingSummary());
    store().setEditor(PhotoEditor::lightroomClassic);
    EXPECT_EQ(child<QLabel>(settings, "lightroomMarkingSummary").text(), marking.markingSummary());
}

TEST_F(SettingsViewTest, DuringALongActionOnlyRestoresAndTheEditorSwitchAreDisabled) {
    show();
    shown = true;
    window.startLongAction();
    SettingsView& settings = open();
    for (const QString& text :
         {QStringLiteral("バックアップを復元"), QStringLiteral("以前のZorekから読み込む")}) {
        ASSERT_NE(button(settings, text), nullptr);
        EXPECT_FALSE(button(settings, text)->isEnabled()) << text.toStdString();
    }
    EXPECT_FALSE(child<SegmentedControl>(settings, "editorPicker").isEnabled());
    EXPECT_FALSE(child<QPushButton>(settings, "restorePreviousButton").isEnabled());
    for (const QString& text :
         {QStringLiteral("バックアップを書き出す"), QStringLiteral("ファイル名の設定"),
          QStringLiteral("保存場所を開く"), QStringLiteral("診断情報をコピー"),
          QStringLiteral("星・カラーの設定"), QStringLiteral("プライバシーについて"),
          QStringLiteral("閉じる")}) {
        ASSERT_NE(button(settings, text), nullptr) << text.toStdString();
        EXPECT_TRUE(button(settings, text)->isEnabled()) << text.toStdString();
    }
    EXPECT_TRUE(child<SegmentedControl>(settings, "languagePicker").isEnabled());
    window.finishLongActions();
    EXPECT_TRUE(button(settings, QStringLiteral("バックアップを復元"))->isEnabled());
    EXPECT_TRUE(child<SegmentedControl>(settings, "editorPicker").isEnabled());
}

TEST_F(SettingsViewTest, TheDiagnosticsAreExactlyThreeLines) {
    const struct {
        const char* label;
        std::optional<QString> version;
        std::optional<QString> captureOne;
        QString expected;
    } cases[] = {
        {"everything found", version, captureOneVersion,
         QStringLiteral("Korvane 2.4.0\nTestOS 1.0\nCapture One: 16.4.2\n")},
        {"no version, no Capture One", std::nullopt, std::nullopt,
         QStringLiteral("Korvane \nTestOS 1.0\nCapture One: 未検出\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.version) {
            window.information->values.insert(QStringLiteral("CFBundleShortVersionString"),
                                              *c.version);
        } else {
            window.information->values.insert(QStringLiteral("CFBundleShortVersionString"), 7);
        }
        installCaptureOne(c.captureOne);
        SettingsView& settings = openWithSystem(QStringLiteral("TestOS 1.0"));
        EXPECT_EQ(child<QLabel>(settings, "systemVersion").text(), QStringLiteral("TestOS 1.0"));
        EXPECT_EQ(child<QLabel>(settings, "productLine").text(),
                  QStringLiteral("コルヴァーネ ") + c.version.value_or(QString()));
        EXPECT_EQ(child<QLabel>(settings, "captureOneVersion").text(),
                  c.captureOne.value_or(QStringLiteral("対応するアプリが見つかりません")));
        click(settings, QStringLiteral("診断情報をコピー"));
        EXPECT_EQ(window.stores.pasteboard->contents(), c.expected);
        // Nothing confirms the copy.
        EXPECT_TRUE(store().status().isEmpty());
    }
    // The application's own source is the running system's name.
    host().close(SheetLayer::appSheet);
    EXPECT_TRUE(open().diagnosticsText().contains(
        QLatin1Char('\n') + QSysInfo::prettyProductName() + QLatin1Char('\n')));
}

TEST_F(SettingsViewTest, TheLinksFollowTheInformationFile) {
    const QString usage = QStringLiteral("https://example.com/usage");
    const QString other = QStringLiteral("https://example.com/terms");
    const struct {
        const char* label;
        std::optional<QString> usage;
        std::optional<QString> terms;
        bool showsUsage;
        bool showsTerms;
    } cases[] = {
        {"both differ", usage, other, true, true},
        {"terms are the usage notes", usage, usage, true, false},
        {"no usage notes", std::nullopt, other, false, true},
        {"neither", std::nullopt, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        window.information->values.remove(QStringLiteral("UsageURL"));
        window.information->values.remove(QStringLiteral("PellumTermsURL"));
        if (c.usage) {
            window.information->values.insert(QStringLiteral("UsageURL"), *c.usage);
        }
        if (c.terms) {
            window.information->values.insert(QStringLiteral("PellumTermsURL"), *c.terms);
        }
        SettingsView& settings = open();
        EXPECT_EQ(button(settings, QStringLiteral("ご利用上の注意")) != nullptr, c.showsUsage);
        EXPECT_EQ(button(settings, QStringLiteral("利用規約")) != nullptr, c.showsTerms);
        EXPECT_NE(button(settings, QStringLiteral("お問い合わせ")), nullptr);
        host().close(SheetLayer::appSheet);
        store().setSheet(std::nullopt);
    }
    window.information->values.insert(QStringLiteral("UsageURL"), usage);
    window.information->values.insert(QStringLiteral("PellumTermsURL"), other);
    SettingsView& settings = open();
    click(settings, QStringLiteral("利用規約"));
    click(settings, QStringLiteral("お問い合わせ"));
    EXPECT_EQ(window.openedUrls(),
              (QList<QUrl>{QUrl(other), QUrl(QStringLiteral("https://example.com/support"))}));
}

TEST_F(SettingsViewTest, PrivacyOpensItsAddressOrStacksItsTextOverTheSettings) {
    {
        SCOPED_TRACE("with an address");
        window.information->values.insert(QStringLiteral("PrivacyPolicyURL"),
                                          QStringLiteral("https://example.com/privacy"));
        SettingsView& settings = open();
        click(settings, QStringLiteral("プライバシーについて"));
        EXPECT_EQ(window.openedUrls(),
                  QList<QUrl>{QUrl(QStringLiteral("https://example.com/privacy"))});
        EXPECT_FALSE(host().isShown(SheetLayer::childSheet));
        host().close(SheetLayer::appSheet);
        store().setSheet(std::nullopt);
    }
    window.information->values.remove(QStringLiteral("PrivacyPolicyURL"));
    SettingsView& settings = open();
    click(settings, QStringLiteral("プライバシーについて"));
    EXPECT_EQ(shownSheet(SheetLayer::childSheet), QStringLiteral("sheet.privacy"));
    WindowHarness::press(Qt::Key_Escape);
    WindowHarness::settle();
    EXPECT_FALSE(host().isShown(SheetLayer::childSheet));
    EXPECT_EQ(shownSheet(), QStringLiteral("sheet.settings"));
    EXPECT_EQ(store().sheet(), AppSheet::settings);

    // A sheet presented from the menu replaces both.
    click(settings, QStringLiteral("プライバシーについて"));
    store().setSheet(AppSheet::catalog);
    EXPECT_FALSE(host().isShown(SheetLayer::childSheet));
    EXPECT_EQ(shownSheet(), QStringLiteral("sheet.catalog"));
}

TEST_F(SettingsViewTest, TheRuleAndMarkingButtonsReplaceTheSettingsForGood) {
    const struct {
        const char* label;
        QString button;
        AppSheet replacement;
    } cases[] = {
        {"naming", QStringLiteral("ファイル名の設定"), AppSheet::namingSettings},
        {"marking", QStringLiteral("星・カラーの設定"), AppSheet::captureSettings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsView& settings = open();
        click(settings, c.button);
        EXPECT_EQ(store().sheet(), c.replacement);
        EXPECT_EQ(shownSheet(), QStringLiteral("sheet.") + textValue(c.replacement));
        WindowHarness::press(Qt::Key_Escape);
        WindowHarness::settle();
        EXPECT_FALSE(store().sheet().has_value());
        EXPECT_FALSE(host().isShown(SheetLayer::appSheet));
    }
}

TEST_F(SettingsViewTest, TheSummaryTheFolderAndThePluginLocation) {
    NamingRule rule;
    rule.profile = NameProfile::custom;
    QStringList formats;
    for (int index = 0; index < 6; ++index) {
        formats.append(QStringLiteral("WEDDING_SESSION_") + QString(index + 1, QLatin1Char('A')) +
                       QStringLiteral("_####"));
    }
    rule.templates = formats.join(QStringLiteral(", "));
    Database db = Database::init();
    db.defaultNamingRule = rule;
    WindowHarness::storeDatabase(db);
    SettingsView& settings = open();
    const ElidingLabel& summaryLabel = child<ElidingLabel>(settings, "ruleSummary");
    EXPECT_EQ(summaryLabel.text(), summary(rule));
    EXPECT_NE(summaryLabel.shownText(), summary(rule));
    EXPECT_EQ(summaryLabel.toolTip(), Qt::convertFromPlainText(summary(rule)));

    click(settings, QStringLiteral("保存場所を開く"));
    EXPECT_EQ(window.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(*store().storeFolder())});

    test::writeTestFile(QStringLiteral("plugin-source/Info.lua"), "return {}\n");
    QDir().mkpath(test::testPath(QStringLiteral("chosen")));
    switchEditor(settings, PhotoEditor::lightroomClassic);
    const QString before = child<QLabel>(settings, "pluginLocation").text();
    window.stores.panels->expectOpenPanel(
        QList<QUrl>{QUrl::fromLocalFile(test::testPath(QStringLiteral("chosen")))});
    click(settings, QStringLiteral("Lightroomプラグインを保存…"));
    ASSERT_FALSE(store().error().has_value()) << store().error()->toStdString();
    const QString after = child<QLabel>(settings, "pluginLocation").text();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, QStringLiteral("最後に保存した場所：") +
                         test::testPath(QStringLiteral("chosen")) +
                         QStringLiteral("/Korvane-2.0.lrplugin"));
    EXPECT_EQ(child<QLabel>(settings, "pluginLocation").textFormat(), Qt::PlainText);
}

TEST_F(SettingsViewTest, WithoutAStoreFolderOpeningItDoesNothing) {
    window.stores.makeStore(test::writeTestFile(QStringLiteral("file"), "x"));
    WindowServices services = window.windowServices();
    MainView view(window.store(), window.language, services);
    ASSERT_TRUE(WindowHarness::showActive(view));
    window.store().setError(std::nullopt);
    window.store().setSheet(AppSheet::settings);
    click(*view.sheetHost().panel(SheetLayer::appSheet), QStringLiteral("保存場所を開く"));
    EXPECT_TRUE(window.openedUrls().isEmpty());
}

}  // namespace
}  // namespace korvane
