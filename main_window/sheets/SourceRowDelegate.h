#pragma once

#include "main_window/kit/PaintedRowDelegate.h"

namespace korvane {

// Draws one row of the sources sheet's list: the source's label on at most two lines over its
// count in the caption style. Painted, not made of widgets, so a list of many sources opens at
// once.
class SourceRowDelegate : public PaintedRowDelegate {
    Q_OBJECT

public:
    // The item's data role holding the count text.
    static constexpr int countRole = Qt::UserRole + 1;

    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Layout {
        QRect label;
        QRect count;
    };
    static Layout layoutFor(const QStyleOptionViewItem& option, const QModelIndex& index);
};

}  // namespace korvane
