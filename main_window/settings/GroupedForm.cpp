#include "main_window/settings/GroupedForm.h"

#include <QVBoxLayout>

#include "main_window/kit/RoundedPanel.h"

namespace korvane {

namespace {

constexpr int formLabelWidth = 150;

}  // namespace

QLabel* makeTextLabel(TextStyle style, TextTone tone, bool wraps, QWidget* parent) {
    auto* label = new QLabel(parent);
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
    // The enabled groups only: a disabled link keeps the palette's own disabled text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::ButtonText, palette.color(group, QPalette::Link));
    }
    button->setPalette(palette);
    return button;
}

}  // namespace korvane
