/*
 * Builds the labels, form panels and link buttons that the settings sheets share, so that fonts,
 * colours and spacing are set in one place. Every label comes from makeTextLabel(), and its tone
 * passes through roleOf() to a palette colour.
 */
#include "main_window/settings/GroupedForm.h"

#include <QVBoxLayout>

#include "main_window/kit/RoundedPanel.h"

namespace korvane {

namespace {

constexpr int formLabelWidth = 150;

ColorRole roleOf(TextTone tone) {
    switch (tone) {
        case TextTone::primary:
            return ColorRole::primaryText;
        case TextTone::secondary:
            return ColorRole::secondaryText;
        case TextTone::orange:
            return ColorRole::orange;
    }
    // Reached only by a value outside the enumerators. The switch has no default case, so a
    // compiler can warn when a tone is added without a colour.
    return ColorRole::primaryText;
}

}  // namespace

void setTextTone(QWidget* widget, TextTone tone) {
    // Changes a copy of the widget's own palette, so its other colours stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, kitColor(roleOf(tone), palette));
    palette.setColor(QPalette::Text, kitColor(roleOf(tone), palette));
    widget->setPalette(palette);
}

QLabel* makeTextLabel(TextStyle style, TextTone tone, bool wraps, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Without this QLabel guesses the format, and a text such as "<b>x</b>" would show as a bold x
    // instead of as typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(kitFont(style, label->font()));
    label->setWordWrap(wraps);
    setTextTone(label, tone);
    return label;
}

void styleFormRows(QFormLayout* rows) {
    rows->setContentsMargins(14, 10, 14, 10);
    rows->setHorizontalSpacing(14);
    rows->setVerticalSpacing(10);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    rows->setRowWrapPolicy(QFormLayout::DontWrapRows);
}

QLabel* makeFormLabel(QWidget* parent) {
    QLabel* label = makeTextLabel(TextStyle::body, TextTone::primary, false, parent);
    // A minimum and not a fixed width, so a longer translation can widen the label instead of
    // being cut.
    label->setMinimumWidth(formLabelWidth);
    return label;
}

GroupedForm makeGroupedForm(QWidget* parent) {
    auto* panel = new RoundedPanel(RoundedPanel::Border::solid, parent);
    auto* rows = new QFormLayout(panel);
    styleFormRows(rows);
    return {panel, rows};
}

QPushButton* makeLinkButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    button->setPalette(palette);
    return button;
}

}  // namespace korvane
