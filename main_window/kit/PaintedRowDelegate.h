#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace korvane {

// The base of the delegates that paint a list row's texts themselves: the row's background
// (selection, hover, alternating colour) comes from the style, the texts from the subclass.
class PaintedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Draws the row as the style does, without its text.
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
    // The colour of the row's main text: the highlighted text colour on a selected row.
    static QColor ink(const QStyleOptionViewItem& option);
};

}  // namespace korvane
