#include "main_window/kit/PaintedRowDelegate.h"

#include <QApplication>
#include <QStyle>

namespace korvane {

void PaintedRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant tone = index.data(toneRole);
    applyTone(*option, tone.isValid() ? static_cast<TextTone>(tone.toInt()) : TextTone::primary);
}

void PaintedRowDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
}

QColor PaintedRowDelegate::ink(const QStyleOptionViewItem& option, TextTone tone) {
    const QPalette& view = option.widget != nullptr ? option.widget->palette() : option.palette;
    return toneColor(
        tone, view, colorGroupOf(option.state),
        option.state.testFlag(QStyle::State_Selected) ? TextGround::selection : TextGround::plain);
}

}  // namespace korvane
