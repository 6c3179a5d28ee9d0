#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <ostream>

#include "main_window/MainView.h"
#include "main_window/kit/ElidingLabel.h"
#include "main_window/list/ListTabNames.h"
#include "tests/tools/ShownState.h"

namespace korvane {
namespace {

namespace names = list_tab_names;

constexpr QSize roomyViewSize{1120, 850};

bool wholeInView(const QWidget& widget, const QWidget& view) {
    const QRect whole(widget.mapTo(&view, QPoint(0, 0)), widget.size());
    return !whole.isEmpty() && test::seenPart(widget, view, widget.rect()) == whole;
}

std::string describe(const QWidget& widget, const QWidget& view) {
    const QRect whole(widget.mapTo(&view, QPoint(0, 0)), widget.size());
    const QRect seen = test::seenPart(widget, view, widget.rect());
    return QStringLiteral("%1 %2 at %3,%4 %5x%6, seen %7x%8")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName())
        .arg(whole.x())
        .arg(whole.y())
        .arg(whole.width())
        .arg(whole.height())
        .arg(seen.width())
        .arg(seen.height())
        .toStdString();
}

bool isControl(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QLabel*>(&widget) != nullptr ||
           qobject_cast<const ElidingLabel*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&widget) != nullptr;
}

// Every control of the list tab the state shows.
QList<QWidget*> shownControls(QWidget& listTab) {
    QList<QWidget*> controls;
    for (QWidget* widget : listTab.findChildren<QWidget*>()) {
        if (widget->isVisible() && isControl(*widget)) {
            controls.append(widget);
        }
    }
    return controls;
}

// What a state must keep in view at a size: the whole tab, or the pinned bars and perhaps the top.
enum class Kept { everything, barsAndTop, bars };

struct FitCase {
    const char* state;
    QSize viewSize;
    Kept kept;
};

void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.state << " at " << fit.viewSize.width() << "x" << fit.viewSize.height();
}

class ListTabFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ListTabFitTest, KeepsTheActionBarAndTheUndoBarInView) {
    const FitCase& fit = GetParam();
    const shots::State* state = test::shotState(fit.state);
    ASSERT_NE(state, nullptr);
    for (const QString& language : {QStringLiteral("ja"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        QTemporaryDir root;
        const std::unique_ptr<RunningApplication> running =
            test::showState(*state, root.path(), language, fit.viewSize);
        MainView& view = running->window().mainView();
        QWidget* listTab = view.findChild<QWidget*>(QStringLiteral("listTab"));
        ASSERT_NE(listTab, nullptr);

        QList<QWidget*> kept;
        if (fit.kept == Kept::everything) {
            kept = shownControls(*listTab);
            // The table takes what the other rows leave: nothing is left to scroll to.
            auto* scroller =
                view.findChild<QScrollArea*>(QString::fromLatin1(names::listWorkspaceScroller));
            ASSERT_NE(scroller, nullptr);
            EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(scroller->widget()->height(), scroller->viewport()->height());
        } else {
            for (const char* name : {names::selectButton, names::editorHint, names::copyListButton,
                                     names::undoMarksButton, names::undoMarksNote}) {
                auto* control = view.findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(control, nullptr) << name;
                if (control->isVisible()) {
                    kept.append(control);
                }
            }
            if (fit.kept == Kept::barsAndTop) {
                kept.append(view.findChild<QWidget*>(QString::fromLatin1(names::listHeader)));
            }
        }
        ASSERT_FALSE(kept.isEmpty());
        for (const QWidget* control : kept) {
            EXPECT_TRUE(wholeInView(*control, view)) << describe(*control, view);
        }
        // The undo bar's state shows it, or the case would prove nothing about it.
        const bool undoShown =
            view.findChild<QWidget*>(QString::fromLatin1(names::undoBar))->isVisible();
        EXPECT_EQ(undoShown, QByteArray(fit.state).contains("undo"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ListTabFitTest,
    ::testing::Values(FitCase{"first-start", roomyViewSize, Kept::everything},
                      FitCase{"list-names", roomyViewSize, Kept::everything},
                      FitCase{"review-banner", roomyViewSize, Kept::everything},
                      FitCase{"undo-bar", roomyViewSize, Kept::everything},
                      FitCase{"review-and-undo", roomyViewSize, Kept::everything},
                      FitCase{"busy", roomyViewSize, Kept::everything},
                      FitCase{"first-start", MainView::minimumViewSize, Kept::everything},
                      FitCase{"list-names", MainView::minimumViewSize, Kept::everything},
                      FitCase{"review-banner", MainView::minimumViewSize, Kept::bars},
                      FitCase{"undo-bar", MainView::minimumViewSize, Kept::bars},
                      FitCase{"review-and-undo", MainView::minimumViewSize, Kept::bars},
                      FitCase{"busy", MainView::minimumViewSize, Kept::everything}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        QString name = QStringLiteral("%1_%2x%3")
                           .arg(QString::fromLatin1(info.param.state))
                           .arg(info.param.viewSize.width())
                           .arg(info.param.viewSize.height());
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        return name.toStdString();
    });

// A wheel turned as the user turns it: from the window system, so Qt hands it on to the outer
// widgets when the one under the pointer leaves it.
void turnWheel(QWidget& target, int notches) {
    const QPointF inside(target.width() / 2.0, target.height() / 2.0);
    QWheelEvent wheel(inside, target.mapToGlobal(inside), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // As QTest delivers its input: sendEvent would mark the event as the program's own again.
    QCoreApplication::instance()->notify(&target, &wheel);
}

// In a short window with the banner, the part above the bars scrolls; a wheel over the table
// scrolls the table to its ends and never that part, whose buttons would move under the pointer.
TEST(NameTableWheelTest, ScrollsOnlyTheTable) {
    QTemporaryDir root;
    const std::unique_ptr<RunningApplication> running =
        test::showState(*test::shotState("review-banner"), root.path(), QStringLiteral("ja"),
                        MainView::minimumViewSize);
    MainView& view = running->window().mainView();
    auto* scroller =
        view.findChild<QScrollArea*>(QString::fromLatin1(names::listWorkspaceScroller));
    auto* table = view.findChild<QTableView*>(QString::fromLatin1(names::nameTable));
    ASSERT_NE(scroller, nullptr);
    ASSERT_NE(table, nullptr);
    QScrollBar* page = scroller->verticalScrollBar();
    ASSERT_GT(page->maximum(), 0) << "the state no longer scrolls; the case proves nothing";
    ASSERT_GT(table->verticalScrollBar()->maximum(), 0);
    struct Turn {
        QWidget* under;
        int notches;
    };
    // Far enough to reach the end of the rows, and then once more.
    for (const Turn& turn : {Turn{table->viewport(), 20}, Turn{table->viewport(), -20},
                             Turn{table->horizontalHeader()->viewport(), 3},
                             Turn{table->horizontalHeader()->viewport(), -3}}) {
        SCOPED_TRACE(turn.notches);
        page->setValue(page->maximum() / 2);
        const int pageAt = page->value();
        turnWheel(*turn.under, turn.notches);
        turnWheel(*turn.under, turn.notches > 0 ? 1 : -1);
        EXPECT_EQ(page->value(), pageAt);
    }
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    turnWheel(*table->viewport(), 20);
    EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());
}

}  // namespace
}  // namespace korvane
