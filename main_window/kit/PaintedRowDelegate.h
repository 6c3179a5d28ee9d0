#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "main_window/kit/TextTones.h"

namespace korvane {

// The base of the delegates of the window's lists. A row's texts take their tone for the row's
// state (selected or not, enabled or not) from the kit's table: a text the style draws takes the
// tone its model gives under `toneRole`, primary when none; a subclass that paints its texts
// itself asks `ink`. The row's background (selection, hover, alternating colour) is the style's.
class PaintedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The `TextTone` of a cell's text, as an int.
    static constexpr int toneRole = Qt::UserRole + 64;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    // Draws the row as the style does, without its text.
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
    // The colour of a text in `tone` on this row, as it is now.
    static QColor ink(const QStyleOptionViewItem& option, TextTone tone = TextTone::primary);
};

}  // namespace korvane
