#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "main_window/MainView.h"
#include "main_window/SheetFactories.h"
#include "main_window/sheets/SheetHost.h"
#include "tests/support/widgets/WindowHarness.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {
namespace {

using test::WindowHarness;

class SheetRouterTest : public ::testing::Test {
public:
    void SetUp() override { window.showMainView(); }
    WorkspaceStore& store() { return window.store(); }
    SheetHost& host() { return window.mainView().sheetHost(); }
    QString shown(SheetLayer layer) {
        SheetPanel* panel = host().panel(layer);
        return panel != nullptr ? panel->objectName() : QString();
    }
    static CapturePlan plan(const QUuid& id, const QStringList& names) {
        CapturePlan plan;
        plan.id = id;
        plan.names = names;
        return plan;
    }

    WindowHarness window;
};

TEST_F(SheetRouterTest, EveryCaseHasItsOwnSheet) {
    for (AppSheet sheet : allAppSheets()) {
        SCOPED_TRACE(textValue(sheet).toStdString());
        ASSERT_TRUE(sheetFactories().contains(sheet));
        store().setSheet(sheet);
        EXPECT_EQ(shown(SheetLayer::appSheet), QStringLiteral("sheet.") + textValue(sheet));
    }
}

TEST_F(SheetRouterTest, ReplacingASheetWritesNothingAndDismissingWritesOnce) {
    QSignalSpy changes(&store(), &WorkspaceStore::sheetChanged);
    store().setSheet(AppSheet::catalog);
    QPointer<SheetPanel> catalog = host().panel(SheetLayer::appSheet);
    // Whatever the sheet, its cancel button closes it.
    QPointer<QAbstractButton> catalogClose = catalog->cancelButton();

    // The same case again keeps the sheet (and so its draft).
    store().present(AppSheet::catalog);
    EXPECT_EQ(host().panel(SheetLayer::appSheet), catalog.data());

    // A new case replaces the sheet; the old one's closing reaches nobody.
    store().setSheet(AppSheet::newList);
    EXPECT_EQ(shown(SheetLayer::appSheet), QStringLiteral("sheet.newList"));
    EXPECT_EQ(store().sheet(), AppSheet::newList);
    EXPECT_EQ(changes.count(), 2);
    ASSERT_FALSE(catalogClose.isNull());  // deleted only once the event loop runs
    catalogClose->click();
    EXPECT_EQ(store().sheet(), AppSheet::newList);
    EXPECT_EQ(shown(SheetLayer::appSheet), QStringLiteral("sheet.newList"));

    // Escape dismisses: one write back to none; a second press on the gone sheet writes
    // nothing over the sheet shown next.
    QPointer<QAbstractButton> newListClose = host().panel(SheetLayer::appSheet)->cancelButton();
    WindowHarness::press(Qt::Key_Escape);
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(host().isShown(SheetLayer::appSheet));
    store().setSheet(AppSheet::settings);
    ASSERT_FALSE(newListClose.isNull());
    newListClose->click();
    EXPECT_EQ(store().sheet(), AppSheet::settings);
    EXPECT_EQ(changes.count(), 4);
}

TEST_F(SheetRouterTest, ASheetTheStoreClosesItselfClosesWithoutWriteBack) {
    store().setSheet(AppSheet::catalog);
    QSignalSpy changes(&store(), &WorkspaceStore::sheetChanged);
    store().openList(store().db().lists.first().id);
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_FALSE(host().isShown(SheetLayer::appSheet));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SheetRouterTest, ThePlanSheetFollowsThePlansIdAndHasNoReturnKey) {
    const QUuid first = QUuid::createUuid();
    store().setCapturePlan(plan(first, {QStringLiteral("A")}));
    QPointer<SheetPanel> sheet = host().panel(SheetLayer::planSheet);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->objectName(), QStringLiteral("sheet.capturePlan"));

    // A changed plan with the same id keeps the sheet and its choices; a new id rebuilds it.
    store().setCapturePlan(plan(first, {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(host().panel(SheetLayer::planSheet), sheet.data());
    store().setCapturePlan(plan(QUuid::createUuid(), {QStringLiteral("A")}));
    EXPECT_NE(host().panel(SheetLayer::planSheet), sheet.data());

    // Return must not confirm a selection by accident.
    WindowHarness::press(Qt::Key_Return);
    EXPECT_TRUE(store().capturePlan().has_value());

    QSignalSpy changes(&store(), &WorkspaceStore::capturePlanChanged);
    WindowHarness::press(Qt::Key_Escape);
    EXPECT_FALSE(store().capturePlan().has_value());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(host().isShown(SheetLayer::planSheet));

    // Cleared by the store: the sheet closes by itself.
    store().setCapturePlan(plan(first, {QStringLiteral("A")}));
    store().setCapturePlan(std::nullopt);
    EXPECT_FALSE(host().isShown(SheetLayer::planSheet));
}

TEST_F(SheetRouterTest, LayersStackAlertOverPlanOverSheetAndKeysGoToTheTop) {
    store().setSheet(AppSheet::settings);
    store().setCapturePlan(plan(QUuid::createUuid(), {QStringLiteral("A")}));
    store().setError(QStringLiteral("失敗"));
    EXPECT_EQ(host().topLayer(), SheetLayer::alert);

    WindowHarness::press(Qt::Key_Escape);
    EXPECT_FALSE(store().error().has_value());
    EXPECT_TRUE(store().capturePlan().has_value());
    EXPECT_EQ(store().sheet(), AppSheet::settings);
    EXPECT_EQ(host().topLayer(), SheetLayer::planSheet);

    WindowHarness::press(Qt::Key_Escape);
    EXPECT_FALSE(store().capturePlan().has_value());
    EXPECT_EQ(store().sheet(), AppSheet::settings);
    EXPECT_EQ(host().topLayer(), SheetLayer::appSheet);

    WindowHarness::press(Qt::Key_Escape);
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_FALSE(host().topLayer().has_value());
}

}  // namespace
}  // namespace korvane
