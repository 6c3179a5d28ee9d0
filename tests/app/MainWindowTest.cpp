#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "app/MainWindow.h"
#include "app/MenuCommands.h"
#include "main_window/MainView.h"
#include "main_window/WindowActions.h"
#include "main_window/sheets/SheetHost.h"
#include "tests/support/widgets/WindowHarness.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {
namespace {

using test::WindowHarness;

class MainWindowTest : public ::testing::Test {
public:
    MainWindow& open() {
        WorkspaceStore& workspace = harness.stores.makeStore();
        window =
            std::make_unique<MainWindow>(workspace, harness.language, harness.windowServices());
        EXPECT_TRUE(WindowHarness::showActive(*window));
        return *window;
    }
    void TearDown() override {
        window.reset();
        WindowHarness::settle();
    }

    WorkspaceStore& store() { return harness.store(); }
    QAction* action(WindowAction which) { return window->mainView().windowActions().action(which); }
    QMenu* menu(const char* name) {
        auto* found = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The titles of a menu's items, "-" for a separator.
    static QStringList titles(const QMenu* menu) {
        QStringList titles;
        for (const QAction* item : menu->actions()) {
            titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        return titles;
    }
    void addNames() {
        ASSERT_TRUE(store().addText(QStringLiteral("_0928_0001\n_0928_0002"), true));
    }

    WindowHarness harness;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, OpensTitledWithTheViewAtItsDefaultSize) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("コルヴァーネ"));
    EXPECT_EQ(window->mainView().size(), QSize(1120, 850));
    EXPECT_EQ(window->mainView().minimumSize(), QSize(980, 740));
    window->resize(600, 400);
    EXPECT_GE(window->mainView().width(), 980);
    EXPECT_GE(window->mainView().height(), 740);

    harness.language.setChoice(AppLanguage::english);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvane"));
}

TEST_F(MainWindowTest, BuildsItsMenusInOrder) {
    harness.information->values.insert(QStringLiteral("UsageURL"),
                                       QStringLiteral("https://example.com/usage"));
    open();
    QStringList bar;
    for (const QAction* item : window->menuBar()->actions()) {
        bar.append(item->text());
    }
    EXPECT_EQ(bar, (QStringList{QStringLiteral("ファイル"), QStringLiteral("言語 / Language"),
                                QStringLiteral("写真ソフト"), QStringLiteral("ヘルプ")}));
    EXPECT_EQ(titles(menu("menu.file")),
              (QStringList{QStringLiteral("新しいリスト"), QStringLiteral("リストを開く"),
                           QStringLiteral("-"), QStringLiteral("JPEGフォルダを追加"),
                           QStringLiteral("本文を貼り付け"), QStringLiteral("テキストに書き出す"),
                           QStringLiteral("-"), QStringLiteral("設定…"), QStringLiteral("-"),
                           QStringLiteral("終了")}));
    EXPECT_EQ(titles(menu("menu.language")),
              (QStringList{QStringLiteral("システムの設定に合わせる"), QStringLiteral("日本語"),
                           QStringLiteral("English")}));
    EXPECT_EQ(titles(menu("menu.photoEditor")),
              (QStringList{QStringLiteral("連携先"), QStringLiteral("-"),
                           QStringLiteral("Capture Oneで選択"), QStringLiteral("星・カラーの設定…"),
                           QStringLiteral("星・カラー変更を元に戻す"), QStringLiteral("-"),
                           QStringLiteral("リストをコピー")}));
    EXPECT_EQ(titles(menu("menu.editorPicker")),
              (QStringList{QStringLiteral("Capture One"), QStringLiteral("Lightroom Classic")}));
    EXPECT_EQ(titles(menu("menu.help")), QStringList{QStringLiteral("ご利用上の注意")});
}

TEST_F(MainWindowTest, EachKeyFiresItsOneActionOnceAlsoOverASheet) {
    open();
    addNames();
    QList<QAction*> every;
    for (WindowAction which : WindowActions::all()) {
        every.append(action(which));
    }
    every.append(window->menuCommands().quitAction());
    struct Case {
        QKeySequence key;
        QAction* action;
    } const cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), action(WindowAction::newList)},
        {QKeySequence(Qt::CTRL | Qt::Key_L), action(WindowAction::openList)},
        {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V), action(WindowAction::pasteText)},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), action(WindowAction::settings)},
        {QKeySequence(Qt::CTRL | Qt::Key_Return), action(WindowAction::select)},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), window->menuCommands().quitAction()},
    };
    for (bool overSheet : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key.toString().toStdString() + (overSheet ? " over a sheet" : ""));
            store().setError(std::nullopt);
            store().setCapturePlan(std::nullopt);
            store().setSheet(overSheet ? std::optional(AppSheet::catalog) : std::nullopt);
            ASSERT_TRUE(c.action->isEnabled());
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (QAction* item : every) {
                spies.push_back(std::make_unique<QSignalSpy>(item, &QAction::triggered));
            }
            WindowHarness::press(c.key[0].key(), c.key[0].keyboardModifiers());
            harness.stores.executor->drain();
            for (qsizetype index = 0; index < every.size(); ++index) {
                EXPECT_EQ(spies.at(index)->count(), every.at(index) == c.action ? 1 : 0)
                    << every.at(index)->objectName().toStdString();
            }
        }
    }
}

TEST_F(MainWindowTest, MenuItemsFollowTheStoreInPlace) {
    harness.information->values.insert(QStringLiteral("UsageURL"),
                                       QStringLiteral("https://example.com/usage"));
    open();
    MenuCommands& menus = window->menuCommands();
    QMenu* editorPicker = menu("menu.editorPicker");
    const WindowAction storeWork[] = {
        WindowAction::newList,          WindowAction::openList,       WindowAction::addJPEGFolder,
        WindowAction::pasteText,        WindowAction::exportText,     WindowAction::captureOne,
        WindowAction::lightroomClassic, WindowAction::markingSettings};
    const auto alwaysEnabled = [&] {
        EXPECT_TRUE(action(WindowAction::settings)->isEnabled());
        EXPECT_TRUE(menus.usageAction()->isEnabled());
        for (AppLanguage language : allAppLanguages()) {
            EXPECT_TRUE(menus.languageAction(language)->isEnabled());
        }
    };

    // A list without rows: nothing to select or copy; export stays, and does nothing.
    for (WindowAction which : storeWork) {
        EXPECT_TRUE(action(which)->isEnabled());
    }
    EXPECT_FALSE(action(WindowAction::select)->isEnabled());
    EXPECT_FALSE(action(WindowAction::copyList)->isEnabled());
    EXPECT_FALSE(action(WindowAction::undoMarks)->isEnabled());
    alwaysEnabled();

    addNames();
    EXPECT_TRUE(action(WindowAction::select)->isEnabled());
    EXPECT_TRUE(action(WindowAction::copyList)->isEnabled());

    harness.startLongAction();
    for (WindowAction which : WindowActions::all()) {
        EXPECT_EQ(action(which)->isEnabled(), which == WindowAction::settings);
    }
    EXPECT_FALSE(editorPicker->menuAction()->isEnabled());
    alwaysEnabled();
    harness.finishLongActions();
    store().setError(std::nullopt);
    EXPECT_TRUE(editorPicker->menuAction()->isEnabled());
    EXPECT_TRUE(action(WindowAction::select)->isEnabled());
}

TEST_F(MainWindowTest, WithoutAnActiveListNothingCanBeSelectedOrCopied) {
    Database database = Database::init();
    database.activeListID.reset();
    WindowHarness::storeDatabase(database);
    open();
    ASSERT_FALSE(store().activeList().has_value());
    EXPECT_FALSE(action(WindowAction::select)->isEnabled());
    EXPECT_FALSE(action(WindowAction::copyList)->isEnabled());
    EXPECT_TRUE(action(WindowAction::exportText)->isEnabled());
    EXPECT_TRUE(action(WindowAction::pasteText)->isEnabled());
}

TEST_F(MainWindowTest, ChoosingTheCheckedEditorStillReachesTheStore) {
    open();
    QAction* captureOne = action(WindowAction::captureOne);
    QAction* lightroom = action(WindowAction::lightroomClassic);
    EXPECT_TRUE(captureOne->isChecked());
    store().setStatus(QStringLiteral("保存しました。"));
    captureOne->trigger();
    EXPECT_TRUE(captureOne->isChecked());
    EXPECT_EQ(store().status(), QString());

    lightroom->trigger();
    EXPECT_EQ(store().editor(), PhotoEditor::lightroomClassic);
    EXPECT_TRUE(lightroom->isChecked());
    EXPECT_FALSE(captureOne->isChecked());
    EXPECT_EQ(action(WindowAction::select)->text(), QStringLiteral("Lightroom Classicで選択"));
    store().setEditor(PhotoEditor::captureOne);
    EXPECT_TRUE(captureOne->isChecked());
    EXPECT_EQ(action(WindowAction::select)->text(), QStringLiteral("Capture Oneで選択"));
}

TEST_F(MainWindowTest, TheLanguageMenuMovesItsCheckAndRetitlesEveryItem) {
    open();
    MenuCommands& menus = window->menuCommands();
    EXPECT_TRUE(menus.languageAction(AppLanguage::japanese)->isChecked());
    menus.languageAction(AppLanguage::english)->trigger();
    EXPECT_EQ(harness.language.choice(), AppLanguage::english);
    EXPECT_EQ(standardPreferences()->value(QString::fromLatin1(interfaceLanguageKey)).toString(),
              QStringLiteral("en"));
    EXPECT_TRUE(menus.languageAction(AppLanguage::english)->isChecked());
    EXPECT_FALSE(menus.languageAction(AppLanguage::japanese)->isChecked());
    EXPECT_EQ(menu("menu.file")->title(), QStringLiteral("File"));
    EXPECT_EQ(action(WindowAction::newList)->text(), QStringLiteral("New List"));
    EXPECT_EQ(action(WindowAction::select)->text(), QStringLiteral("Select in Capture One"));
    EXPECT_EQ(menus.quitAction()->text(), QStringLiteral("Quit"));
    EXPECT_EQ(menus.languageAction(AppLanguage::system)->text(),
              QStringLiteral("Use the system setting"));
    EXPECT_EQ(menus.languageAction(AppLanguage::japanese)->text(), QStringLiteral("日本語"));
    EXPECT_EQ(menus.languageAction(AppLanguage::english)->text(), QStringLiteral("English"));
    EXPECT_EQ(menu("menu.language")->title(), QStringLiteral("言語 / Language"));
}

TEST_F(MainWindowTest, TheUsageItemIsThereOnlyForAnHttpsAddress) {
    struct Case {
        QJsonValue value;
        bool shown;
    } const cases[] = {
        {QJsonValue(QJsonValue::Undefined), false},
        {QStringLiteral(""), false},
        {QStringLiteral("http://example.com/usage"), false},
        {QStringLiteral("HTTPS://example.com/usage"), false},
        {QStringLiteral("https://example.com/usage"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        harness.information->values.insert(QStringLiteral("UsageURL"), c.value);
        open();
        QAction* usage = window->menuCommands().usageAction();
        EXPECT_EQ(usage->isVisible(), c.shown);
        EXPECT_EQ(menu("menu.help")->menuAction()->isVisible(), c.shown);
        if (c.shown) {
            usage->trigger();
            EXPECT_EQ(harness.openedUrls().last(),
                      QUrl(QStringLiteral("https://example.com/usage")));
        }
        window.reset();
    }
}

}  // namespace
}  // namespace korvane
