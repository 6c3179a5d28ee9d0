#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "main_window/MainView.h"
#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/PaintedRowDelegate.h"
#include "main_window/kit/TextTones.h"
#include "main_window/sheets/SheetHost.h"
#include "tests/support/widgets/TextContrast.h"
#include "tests/tools/ShownState.h"
#include "tools/window_shots/ShotStates.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {
namespace {

constexpr double primaryMinimum = 4.5;
constexpr double quieterMinimum = 3.0;
// How far apart, in RGB, a disabled text's ink must be from the same text's enabled ink.
constexpr int disabledDistance = 40;
// A pixel row holds ink when it stands out this much from the ground; fainter is antialiasing.
constexpr double inkRowContrast = 1.5;

// One text on the window, in window coordinates.
struct ShownText {
    const QWidget* widget;
    QString what;
    QRect area;
    double minimum;
};

// `local` (in `widget`'s coordinates) in `window`, when its ancestors let all of it show. A text
// cut by a scrolling area is for the photographer to scroll to, not to measure.
std::optional<QRect> wholeInWindow(const QWidget& widget, const QWidget& window,
                                   const QRect& local) {
    const QRect whole(widget.mapTo(&window, local.topLeft()), local.size());
    if (whole.isEmpty() || test::seenPart(widget, window, local) != whole) {
        return std::nullopt;
    }
    return whole;
}

// A text in a quieter tone is translucent or in the kit's orange or red; any other is primary.
double minimumFor(const QColor& ink) {
    const QPalette palette = QApplication::palette();
    const bool quieter = ink.alpha() < 255 || ink == kitColor(ColorRole::orange, palette) ||
                         ink == kitColor(ColorRole::red, palette);
    return quieter ? quieterMinimum : primaryMinimum;
}

double minimumFor(const QWidget& widget) {
    const QPalette::ColorRole role = qobject_cast<const QAbstractButton*>(&widget) != nullptr
                                         ? QPalette::ButtonText
                                         : widget.foregroundRole();
    return minimumFor(widget.palette().color(colorGroupOf(widget), role));
}

// Where a button draws its text: inside its frame, past its icon or its check box.
std::optional<QRect> buttonTextArea(const QAbstractButton& button) {
    QString text = button.text();
    text.remove(QLatin1Char('&'));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    QStyle* style = button.style();
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    }
    if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    }
    QRect area = button.rect();
    if (const auto* push = qobject_cast<const QPushButton*>(&button); push && !push->isFlat()) {
        area = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            return std::nullopt;
        }
    }
    if (qobject_cast<const QPushButton*>(&button) == nullptr) {
        return area;
    }
    // A push button centres its text, after its icon and 4 pixels: only the text is measured,
    // not the frame, the rounded corners or the icon.
    const QFontMetrics metrics = button.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    const int iconWidth = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    const int left = area.left() + (area.width() - (iconWidth + textWidth)) / 2 + iconWidth;
    const int top = area.top() + (area.height() - metrics.height()) / 2;
    return QRect(left, top, textWidth, metrics.height()) & area;
}

// A row's lines of text, split where a pixel row holds no ink: a painted row holds its main text
// over a quieter one.
QList<QRect> inkBands(const QImage& picture, const QRect& area) {
    const QColor ground = test::measureInk(picture, area).ground;
    QList<QRect> bands;
    int start = -1;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        bool ink = false;
        for (int x = area.left(); y <= area.bottom() && x <= area.right() && !ink; ++x) {
            ink = test::contrastRatio(QColor(picture.pixel(x, y)), ground) >= inkRowContrast;
        }
        if (ink && start < 0) {
            start = y;
        } else if (!ink && start >= 0) {
            bands.append(QRect(area.left(), start, area.width(), y - start));
            start = -1;
        }
    }
    return bands;
}

void addViewRows(const QAbstractItemView& view, const QWidget& window, const QImage& picture,
                 QList<ShownText>& texts) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) {
        return;
    }
    const QWidget& viewport = *view.viewport();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            QRect cell = view.visualRect(index);
            // Rows made of widgets are read through their labels.
            if (text.isEmpty() || cell.isEmpty() || view.indexWidget(index) != nullptr) {
                continue;
            }
            if (!index.data(Qt::DecorationRole).isNull()) {
                const int icon = view.iconSize().isValid() ? view.iconSize().width() : 16;
                cell.setLeft(cell.left() + icon + 6);
            }
            const std::optional<QRect> whole = wholeInWindow(viewport, window, cell);
            if (!whole) {
                continue;
            }
            const QRect shown = *whole;
            const QVariant tone = index.data(PaintedRowDelegate::toneRole);
            const bool primary =
                !tone.isValid() || static_cast<TextTone>(tone.toInt()) == TextTone::primary;
            const QList<QRect> bands = inkBands(picture, shown);
            for (qsizetype line = 0; line < qMax<qsizetype>(bands.size(), 1); ++line) {
                texts.append({&view, text, bands.isEmpty() ? shown : bands.at(line),
                              line == 0 && primary ? primaryMinimum : quieterMinimum});
            }
        }
    }
}

// Every label, button and list row that shows a text in `scope`.
QList<ShownText> shownTexts(const QWidget& scope, const QWidget& window, const QImage& picture) {
    QList<ShownText> texts;
    const auto add = [&](const QWidget& widget, const QString& what, const QRect& local) {
        if (const std::optional<QRect> shown = wholeInWindow(widget, window, local)) {
            texts.append({&widget, what, *shown, minimumFor(widget)});
        }
    };
    QList<const QWidget*> widgets{&scope};
    for (const QWidget* child : scope.findChildren<QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* widget : widgets) {
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (!label->text().isEmpty()) {
                add(*label, label->text(), label->contentsRect());
            }
        } else if (const auto* eliding = qobject_cast<const ElidingLabel*>(widget)) {
            if (!eliding->text().isEmpty()) {
                add(*eliding, eliding->text(), eliding->contentsRect());
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (const std::optional<QRect> area = buttonTextArea(*button)) {
                add(*button, button->text(), *area);
            }
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            addViewRows(*view, window, picture, texts);
        }
    }
    return texts;
}

// What a photographer can act on: the top sheet when one is shown, the whole window otherwise.
// What lies under a sheet's cover is dimmed on purpose.
const QWidget& uncoveredPart(MainWindow& window) {
    const SheetHost& host = window.mainView().sheetHost();
    if (const std::optional<SheetLayer> top = host.topLayer()) {
        return *host.panel(*top);
    }
    return window;
}

QImage picture(QWidget& window) {
    shots::settleForPicture();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int distance(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The widgets that switch a disabled text off themselves, so that turning them on shows the same
// texts enabled.
QList<QWidget*> switchedOff(const QList<ShownText>& disabled, const QWidget& window) {
    QList<QWidget*> switches;
    for (const ShownText& text : disabled) {
        for (auto* above = const_cast<QWidget*>(text.widget); above != nullptr && above != &window;
             above = above->parentWidget()) {
            if (above->testAttribute(Qt::WA_ForceDisabled) && !switches.contains(above)) {
                switches.append(above);
            }
        }
    }
    return switches;
}

void expectReadable(MainWindow& window) {
    const QImage shown = picture(window);
    const QList<ShownText> texts = shownTexts(uncoveredPart(window), window, shown);
    ASSERT_FALSE(texts.isEmpty());
    QList<ShownText> disabled;
    for (const ShownText& text : texts) {
        if (!text.widget->isEnabled()) {
            disabled.append(text);
            continue;
        }
        const test::InkOnGround measured = test::measureInk(shown, text.area);
        EXPECT_GE(measured.ratio(), text.minimum)
            << text.what.toStdString() << " (" << text.widget->objectName().toStdString()
            << "): " << measured.ink.name().toStdString() << " on "
            << measured.ground.name().toStdString();
    }
    if (disabled.isEmpty()) {
        return;
    }
    const QList<QWidget*> switches = switchedOff(disabled, window);
    for (QWidget* widget : switches) {
        widget->setEnabled(true);
    }
    const QImage enabled = picture(window);
    for (auto switched = switches.rbegin(); switched != switches.rend(); ++switched) {
        (*switched)->setEnabled(false);
    }
    for (const ShownText& text : disabled) {
        const QColor off = test::measureInk(shown, text.area).ink;
        const QColor on = test::measureInk(enabled, text.area).ink;
        EXPECT_GE(distance(off, on), disabledDistance)
            << text.what.toStdString() << " (" << text.widget->objectName().toStdString()
            << ") reads the same disabled: " << off.name().toStdString();
    }
}

// Every state window_shots draws, in both languages and at both sizes, measured on its picture:
// each enabled text reads against what is behind it, at 4.5:1 in the primary tone and at 3:1 in
// a quieter one, and each disabled text looks different from the same text enabled.
TEST(WindowShotContrastTest, EveryShownTextReadsOnThePicture) {
    for (const QString& language : {QStringLiteral("ja"), QStringLiteral("en")}) {
        for (const shots::State& state : shots::states()) {
            QTemporaryDir root;
            const std::unique_ptr<RunningApplication> running =
                shots::startInState(state, root.path(), language);
            for (const QSize size : shots::viewSizes()) {
                SCOPED_TRACE(language.toStdString() + " " + state.name + " " +
                             std::to_string(size.width()));
                shots::resizeView(running->window(), size);
                expectReadable(running->window());
            }
        }
    }
}

// After a client is deleted and a new one begun, the client still stored stays in the list, in
// the window's text colour rather than the selection's.
TEST(WindowShotContrastTest, TheClientLeftAfterADeleteIsShown) {
    for (const QString& language : {QStringLiteral("ja"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        const shots::State* state = test::shotState("clients-after-delete");
        ASSERT_NE(state, nullptr);
        QTemporaryDir root;
        const std::unique_ptr<RunningApplication> running =
            shots::startInState(*state, root.path(), language);
        shots::resizeView(running->window(), MainView::minimumViewSize);
        const QImage shown = picture(running->window());
        ASSERT_EQ(running->store().db().clients.size(), 1);
        const QString stored = running->store().db().clients.first().name;
        EXPECT_EQ(stored, language == QLatin1String("ja") ? QStringLiteral("標準")
                                                          : QStringLiteral("Standard"));
        const auto* list = running->window().findChild<QListWidget*>(QStringLiteral("clientList"));
        ASSERT_NE(list, nullptr);
        const QList<ShownText> rows = shownTexts(*list, running->window(), shown);
        const auto name = std::find_if(rows.begin(), rows.end(),
                                       [&](const ShownText& text) { return text.what == stored; });
        ASSERT_NE(name, rows.end());
        EXPECT_GE(test::measureInk(shown, name->area).ratio(), primaryMinimum);
    }
}

}  // namespace
}  // namespace korvane
