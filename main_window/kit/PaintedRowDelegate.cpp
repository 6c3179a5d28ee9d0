#include "main_window/kit/PaintedRowDelegate.h"

#include <QApplication>
#include <QStyle>

namespace korvane {

void PaintedRowDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
}

QColor PaintedRowDelegate::ink(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_Selected)
               ? option.palette.color(QPalette::HighlightedText)
               : option.palette.color(QPalette::Text);
}

}  // namespace korvane
