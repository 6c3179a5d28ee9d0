#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "main_window/ErrorAlert.h"
#include "main_window/MainView.h"
#include "main_window/WindowActions.h"
#include "main_window/kit/BusyIndicator.h"
#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/EmptyState.h"
#include "main_window/kit/SegmentedControl.h"
#include "main_window/sheets/SheetHost.h"
#include "tests/support/widgets/WindowHarness.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {
namespace {

using test::WindowHarness;

class MainViewTest : public ::testing::Test {
public:
    template <typename T>
    T* find(const QString& name) {
        T* found = window.find<T>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    WorkspaceStore& store() { return window.store(); }
    QAction* action(WindowAction which) { return window.mainView().windowActions().action(which); }

    WindowHarness window;
};

TEST_F(MainViewTest, GatesTheTitleRowAndTheTabContentButNeverThePicker) {
    struct Case {
        const char* label;
        bool busy;
        bool storageFailed;
    } const cases[] = {
        {"idle", false, false},
        {"busy", true, false},
        {"storage failed", false, true},
        {"busy with storage failed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WindowHarness harness;
        if (c.storageFailed) {
            WindowHarness::spoilStoredDatabase();
        }
        harness.showMainView();
        if (c.busy) {
            harness.startLongAction();
        }
        WorkspaceStore& workspace = harness.store();
        ASSERT_EQ(workspace.storageFailed(), c.storageFailed);
        const WindowActions& actions = harness.mainView().windowActions();
        EXPECT_EQ(harness.find<QWidget>(QStringLiteral("titleRow"))->isEnabled(), !c.busy);
        EXPECT_EQ(harness.find<QWidget>(QStringLiteral("settingsButton"))->isEnabled(), !c.busy);
        EXPECT_EQ(harness.find<QWidget>(QStringLiteral("tabContent"))->isEnabled(),
                  !c.busy && !c.storageFailed);
        EXPECT_TRUE(harness.find<QWidget>(QStringLiteral("tabPicker"))->isEnabled());
        EXPECT_EQ(actions.action(WindowAction::openList)->isEnabled(), !c.busy);
        EXPECT_EQ(actions.action(WindowAction::newList)->isEnabled(), !c.busy);
        EXPECT_TRUE(actions.action(WindowAction::settings)->isEnabled());

        // The picker switches tabs in every state.
        auto* picker = harness.find<SegmentedControl>(QStringLiteral("tabPicker"));
        QTest::mouseClick(picker->segment(2), Qt::LeftButton);
        EXPECT_EQ(workspace.tab(), MainTab::history);
        EXPECT_NE(harness.find<QWidget>(QStringLiteral("historyView")), nullptr);
        QTest::mouseClick(picker->segment(0), Qt::LeftButton);
        EXPECT_EQ(workspace.tab(), MainTab::list);

        if (!c.busy) {
            // The title row stays usable when storage failed: catalogue, new list, settings.
            const std::pair<const char*, AppSheet> buttons[] = {
                {"openListButton", AppSheet::catalog},
                {"newListButton", AppSheet::newList},
                {"settingsButton", AppSheet::settings}};
            for (const auto& [name, sheet] : buttons) {
                workspace.setSheet(std::nullopt);
                QTest::mouseClick(harness.find<QToolButton>(QString::fromLatin1(name)),
                                  Qt::LeftButton);
                EXPECT_EQ(workspace.sheet(), sheet) << name;
            }
        }
        workspace.setError(std::nullopt);
    }
}

TEST_F(MainViewTest, TheStatusBarShowsProgressWhileBusyAndTheStatusOtherwise) {
    window.showMainView();
    auto* indicator = find<BusyIndicator>(QStringLiteral("progressIndicator"));
    auto* text = find<ElidingLabel>(QStringLiteral("statusText"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("statusBar"))->height(), 36);
    store().setStatus(QStringLiteral("名前を追加しました。"));
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("名前を追加しました。"));

    EXPECT_FALSE(indicator->isMoving());

    window.startLongAction();
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(text->text(), store().progress());
    EXPECT_FALSE(text->text().isEmpty());
    ASSERT_TRUE(indicator->isMoving());
    const qreal start = indicator->position();
    EXPECT_TRUE(QTest::qWaitFor([&] { return indicator->position() != start; }, 5000))
        << "the indicator stands still";

    window.finishLongActions();
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_FALSE(indicator->isMoving());
    EXPECT_EQ(text->text(), store().status());
}

TEST_F(MainViewTest, TheUpdateLinkKeepsItsWidthAndOpensOnlyTheRelease) {
    window.showMainView();
    auto* link = find<QPushButton>(QStringLiteral("updateLink"));
    auto* text = find<ElidingLabel>(QStringLiteral("statusText"));
    const QString longStatus = QStringLiteral("とても長い状態の文です。").repeated(30);
    store().setStatus(longStatus);
    EXPECT_FALSE(link->isVisible());
    QTest::qWait(0);
    const int fullWidth = text->width();

    const QUrl release(QStringLiteral("https://example.com/updates/Korvane-2.1&<b>.zip"));
    window.mainView().setAvailableUpdate(PellumUpdate{QStringLiteral("2.1&<b>"), release});
    QTest::qWait(0);
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), QStringLiteral("アップデートがあります（Ver.2.1&&<b>）"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("新版のZIPをダウンロード"));
    EXPECT_GE(link->width(), link->sizeHint().width());
    EXPECT_LT(text->width(), fullWidth);
    EXPECT_EQ(text->text(), longStatus);
    EXPECT_TRUE(text->shownText().endsWith(QChar(0x2026)));
    EXPECT_LE(text->geometry().right(), link->geometry().left());

    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(window.openedUrls(), QList<QUrl>{release});

    window.mainView().setAvailableUpdate(std::nullopt);
    QTest::qWait(0);
    EXPECT_FALSE(link->isVisible());
    EXPECT_EQ(text->width(), fullWidth);
}

TEST_F(MainViewTest, WithoutAnActiveListTheListTabShowsOnlyTheEmptyState) {
    Database database = Database::init();
    database.activeListID.reset();
    WindowHarness::storeDatabase(database);
    window.showMainView();
    ASSERT_FALSE(store().error().has_value()) << store().error()->toStdString();
    auto* empty = find<EmptyState>(QStringLiteral("emptyListState"));
    EXPECT_EQ(empty->title(), QStringLiteral("リストを作成してください"));
    EXPECT_EQ(window.find<QWidget>(QStringLiteral("listWorkspace")), nullptr);

    store().setTab(MainTab::clients);
    EXPECT_NE(window.find<QWidget>(QStringLiteral("clientsView")), nullptr);
    store().setTab(MainTab::list);
    store().openList(database.lists.first().id);
    EXPECT_EQ(window.find<QWidget>(QStringLiteral("emptyListState")), nullptr);
    EXPECT_NE(window.find<QWidget>(QStringLiteral("listWorkspace")), nullptr);
}

TEST_F(MainViewTest, MakesTheClientsAndHistoryViewsAnewOnEachChoice) {
    window.showMainView();
    store().setTab(MainTab::clients);
    QPointer<QWidget> first = find<QWidget>(QStringLiteral("clientsView"));
    store().setTab(MainTab::clients);
    EXPECT_EQ(find<QWidget>(QStringLiteral("clientsView")), first.data());
    store().setTab(MainTab::history);
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> history = find<QWidget>(QStringLiteral("historyView"));
    store().setTab(MainTab::clients);
    EXPECT_TRUE(history.isNull());
    EXPECT_NE(find<QWidget>(QStringLiteral("clientsView")), nullptr);
}

TEST_F(MainViewTest, ALanguageChangeClearsTheStatusAndRetitlesOnlyTitledWindows) {
    window.showMainView();
    window.mainView().setWindowTitle(QStringLiteral("コルヴァーネ"));
    QWidget untitled;
    QWidget other;
    other.setWindowTitle(QStringLiteral("コルヴァーネ"));
    QWidget child(&other, Qt::Window);
    child.setWindowTitle(QStringLiteral("子"));
    auto* picker = find<SegmentedControl>(QStringLiteral("tabPicker"));
    EXPECT_EQ(picker->width(), 320);
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("画面"));
    EXPECT_EQ(picker->titles(),
              (QStringList{QStringLiteral("リスト"), QStringLiteral("クライアント"),
                           QStringLiteral("履歴")}));

    // The same choice again changes nothing.
    store().setStatus(QStringLiteral("保存しました。"));
    window.language.setChoice(AppLanguage::japanese);
    EXPECT_EQ(store().status(), QStringLiteral("保存しました。"));

    window.language.setChoice(AppLanguage::english);
    EXPECT_EQ(store().status(), QString());
    EXPECT_EQ(window.mainView().windowTitle(), QStringLiteral("Korvane"));
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Korvane"));
    EXPECT_EQ(untitled.windowTitle(), QString());
    EXPECT_EQ(child.windowTitle(), QStringLiteral("子"));
    EXPECT_EQ(picker->titles(), (QStringList{QStringLiteral("List"), QStringLiteral("Client"),
                                             QStringLiteral("History")}));
    EXPECT_EQ(find<QLabel>(QStringLiteral("productName"))->text(), QStringLiteral("Korvane"));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("View"));
    EXPECT_EQ(action(WindowAction::newList)->text(), QStringLiteral("New List"));

    store().setStatus(QStringLiteral("Saved."));
    window.language.setChoice(AppLanguage::english);
    EXPECT_EQ(store().status(), QStringLiteral("Saved."));
}

TEST_F(MainViewTest, TheAlertShowsExactlyWhileThereIsAnError) {
    window.showMainView();
    SheetHost& host = window.mainView().sheetHost();
    EXPECT_FALSE(host.isShown(SheetLayer::alert));

    store().setError(QStringLiteral("<b>一行目</b>\n二行目"));
    auto* alert = qobject_cast<ErrorAlert*>(host.panel(SheetLayer::alert));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("alertTitle"))->text(),
              QStringLiteral("確認してください"));
    EXPECT_EQ(alert->message(), QStringLiteral("<b>一行目</b>\n二行目"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("alertMessage"))->textFormat(), Qt::PlainText);

    // A new error replaces the text in place; an empty one is still an error.
    store().setError(QStringLiteral("別の失敗"));
    EXPECT_EQ(host.panel(SheetLayer::alert), alert);
    EXPECT_EQ(alert->message(), QStringLiteral("別の失敗"));
    store().setError(QString());
    EXPECT_EQ(host.panel(SheetLayer::alert), alert);

    WindowHarness::press(Qt::Key_Escape);
    EXPECT_FALSE(store().error().has_value());
    EXPECT_FALSE(host.isShown(SheetLayer::alert));

    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        store().setError(QStringLiteral("失敗"));
        WindowHarness::press(key);
        EXPECT_FALSE(store().error().has_value());
    }
    store().setError(QStringLiteral("失敗"));
    QTest::mouseClick(find<QPushButton>(QStringLiteral("alertCloseButton")), Qt::LeftButton);
    EXPECT_FALSE(store().error().has_value());
    EXPECT_FALSE(host.isShown(SheetLayer::alert));

    store().setError(QStringLiteral("失敗"));
    store().setError(std::nullopt);
    EXPECT_FALSE(host.isShown(SheetLayer::alert));
}

TEST_F(MainViewTest, TheWindowsKeysFireOnceAlsoOverASheet) {
    window.showMainView();
    const std::pair<QKeySequence, AppSheet> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), AppSheet::newList},
        {QKeySequence(Qt::CTRL | Qt::Key_L), AppSheet::catalog},
        {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V), AppSheet::paste},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), AppSheet::settings},
    };
    for (bool overSheet : {false, true}) {
        for (const auto& [key, sheet] : keys) {
            SCOPED_TRACE(key.toString().toStdString() + (overSheet ? " over a sheet" : ""));
            store().setSheet(overSheet ? std::optional(AppSheet::sources) : std::nullopt);
            QSignalSpy changes(&store(), &WorkspaceStore::sheetChanged);
            WindowHarness::press(key[0].key(), key[0].keyboardModifiers());
            EXPECT_EQ(store().sheet(), sheet);
            EXPECT_EQ(changes.count(), 1);
            ASSERT_NE(window.mainView().sheetHost().panel(SheetLayer::appSheet), nullptr);
            EXPECT_EQ(window.mainView().sheetHost().panel(SheetLayer::appSheet)->objectName(),
                      QStringLiteral("sheet.") + textValue(sheet));
        }
    }
}

}  // namespace
}  // namespace korvane
