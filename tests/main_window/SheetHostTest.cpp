#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "main_window/sheets/SheetHost.h"
#include "tests/support/widgets/WindowHarness.h"

namespace korvane {
namespace {

using test::WindowHarness;

// A sheet with a field, a multi-line editor and its two buttons.
struct TestSheet {
    explicit TestSheet(const QString& name) : panel(new SheetPanel) {
        panel->setObjectName(name);
        auto* layout = new QVBoxLayout(panel);
        field = new QLineEdit(panel);
        editor = new QPlainTextEdit(panel);
        cancel = new QPushButton(QStringLiteral("キャンセル"), panel);
        confirm = new QPushButton(QStringLiteral("保存する"), panel);
        for (QWidget* widget : std::initializer_list<QWidget*>{field, editor, cancel, confirm}) {
            layout->addWidget(widget);
        }
        panel->setCancelButton(cancel);
        panel->setDefaultButton(confirm);
        panel->setFixedSize(300, 240);
    }
    SheetPanel* panel;
    QLineEdit* field;
    QPlainTextEdit* editor;
    QPushButton* cancel;
    QPushButton* confirm;
};

// A field that keeps Ctrl+Return for itself, as a sheet whose editor submits with it does.
class ClaimingField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int claimedPresses = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && isCtrlReturn(event)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isCtrlReturn(event)) {
            ++claimedPresses;
            return true;
        }
        return QLineEdit::event(event);
    }

private:
    static bool isCtrlReturn(QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Return && key->modifiers() == Qt::ControlModifier;
    }
};

class SheetHostTest : public ::testing::Test {
public:
    void SetUp() override {
        surface.resize(800, 600);
        below = new QPushButton(QStringLiteral("下"), &surface);
        below->setGeometry(10, 10, 100, 30);
        host = new SheetHost(&surface);
        ASSERT_TRUE(WindowHarness::showActive(surface));
    }
    void TearDown() override { WindowHarness::settle(); }

    QWidget surface;
    QPushButton* below = nullptr;
    SheetHost* host = nullptr;
};

TEST_F(SheetHostTest, EscapeCancelsAndReturnConfirmsOnlyInTheTopLayer) {
    TestSheet lower(QStringLiteral("lower"));
    TestSheet upper(QStringLiteral("upper"));
    QSignalSpy lowerCancel(lower.cancel, &QPushButton::clicked);
    QSignalSpy lowerConfirm(lower.confirm, &QPushButton::clicked);
    QSignalSpy upperCancel(upper.cancel, &QPushButton::clicked);
    QSignalSpy upperConfirm(upper.confirm, &QPushButton::clicked);
    host->present(SheetLayer::appSheet, lower.panel);
    host->present(SheetLayer::childSheet, upper.panel);
    EXPECT_TRUE(upper.panel->isAncestorOf(QApplication::focusWidget()));

    WindowHarness::press(Qt::Key_Escape);
    WindowHarness::press(Qt::Key_Return);
    WindowHarness::press(Qt::Key_Enter);
    EXPECT_EQ(upperCancel.count(), 1);
    EXPECT_EQ(upperConfirm.count(), 2);
    EXPECT_EQ(lowerCancel.count(), 0);
    EXPECT_EQ(lowerConfirm.count(), 0);

    // A disabled default button is not pressed; a field that keeps Return keeps it.
    upper.confirm->setEnabled(false);
    WindowHarness::press(Qt::Key_Return);
    EXPECT_EQ(upperConfirm.count(), 2);
    upper.confirm->setEnabled(true);
    upper.editor->setFocus();
    WindowHarness::press(Qt::Key_Return);
    EXPECT_EQ(upperConfirm.count(), 2);
    EXPECT_EQ(upper.editor->toPlainText(), QStringLiteral("\n"));
    upper.field->setFocus();
    WindowHarness::press(Qt::Key_Return);
    EXPECT_EQ(upperConfirm.count(), 3);

    // Closing the top gives the keys back to the layer below.
    host->close(SheetLayer::childSheet);
    EXPECT_TRUE(lower.panel->isAncestorOf(QApplication::focusWidget()));
    WindowHarness::press(Qt::Key_Escape);
    EXPECT_EQ(lowerCancel.count(), 1);
}

TEST_F(SheetHostTest, ASheetKeepsTheFocusAndTheMouseFromTheWindowBelow) {
    TestSheet sheet(QStringLiteral("sheet"));
    QSignalSpy belowClicks(below, &QPushButton::clicked);
    host->present(SheetLayer::appSheet, sheet.panel);
    EXPECT_EQ(sheet.panel->geometry().center(), surface.rect().center());

    QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier, below->geometry().center());
    QTest::mouseClick(host->cover(SheetLayer::appSheet), Qt::LeftButton, Qt::NoModifier,
                      below->geometry().center());
    EXPECT_EQ(belowClicks.count(), 0);

    below->setFocus();
    EXPECT_TRUE(sheet.panel->isAncestorOf(QApplication::focusWidget()));
    // Tab goes round the sheet's own fields.
    sheet.confirm->setFocus();
    WindowHarness::press(Qt::Key_Tab);
    EXPECT_TRUE(sheet.panel->isAncestorOf(QApplication::focusWidget()));
    sheet.field->setFocus();
    WindowHarness::press(Qt::Key_Backtab);
    EXPECT_TRUE(sheet.panel->isAncestorOf(QApplication::focusWidget()));

    surface.resize(1000, 700);
    EXPECT_EQ(host->cover(SheetLayer::appSheet)->size(), QSize(1000, 700));
    EXPECT_EQ(sheet.panel->geometry().center(), QRect(0, 0, 1000, 700).center());

    host->close(SheetLayer::appSheet);
    QTest::mouseClick(below, Qt::LeftButton);
    EXPECT_EQ(belowClicks.count(), 1);
}

TEST_F(SheetHostTest, ASheetMayClaimAKeyOfTheWindowsMenu) {
    QAction select(&surface);
    select.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    surface.addAction(&select);
    QSignalSpy selections(&select, &QAction::triggered);
    TestSheet sheet(QStringLiteral("sheet"));
    auto* claiming = new ClaimingField(sheet.panel);
    sheet.panel->layout()->addWidget(claiming);
    host->present(SheetLayer::appSheet, sheet.panel);

    sheet.field->setFocus();
    WindowHarness::press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(selections.count(), 1);
    claiming->setFocus();
    WindowHarness::press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(claiming->claimedPresses, 1);
}

TEST_F(SheetHostTest, ClosingASheetClosesTheSheetOverIt) {
    TestSheet sheet(QStringLiteral("sheet"));
    TestSheet child(QStringLiteral("child"));
    TestSheet alert(QStringLiteral("alert"));
    host->present(SheetLayer::appSheet, sheet.panel);
    host->present(SheetLayer::childSheet, child.panel);
    host->present(SheetLayer::alert, alert.panel);
    host->close(SheetLayer::appSheet);
    EXPECT_FALSE(host->isShown(SheetLayer::childSheet));
    EXPECT_EQ(host->topLayer(), SheetLayer::alert);
}

}  // namespace
}  // namespace korvane
