/*
 * Paints a source row from two rectangles that layoutFor() works out from the row's rectangle,
 * fonts and label. paint() and sizeHint() both use that layout, so the height a row asks for
 * matches what is drawn in it. A change to fonts, padding or wrapping belongs in the shared
 * helpers, or text will be cut off.
 */
#include "main_window/sheets/SourceRowDelegate.h"

#include <QPainter>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"

namespace korvane {

namespace {

constexpr int verticalPadding = 5;
constexpr int horizontalPadding = 6;
constexpr int spacing = 5;
constexpr int labelLines = 2;

QFont labelFont(const QStyleOptionViewItem& option) {
    return kitFont(TextStyle::body, option.font);
}

QFont countFont(const QStyleOptionViewItem& option) {
    return kitFont(TextStyle::caption, option.font);
}

}  // namespace

SourceRowDelegate::Layout SourceRowDelegate::layoutFor(const QStyleOptionViewItem& option,
                                                       const QModelIndex& index) {
    const int width = qMax(1, option.rect.width() - 2 * horizontalPadding);
    const QFontMetrics label(labelFont(option));
    const QRect wrapped = label.boundingRect(QRect(0, 0, width, label.lineSpacing() * labelLines),
                                             Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                             index.data(Qt::DisplayRole).toString());
    // At a line spacing of 16, an empty label still takes 16 and a label of three lines, 48 high,
    // is held to 32.
    const int labelHeight =
        qBound(label.lineSpacing(), wrapped.height(), label.lineSpacing() * labelLines);
    const QFontMetrics count(countFont(option));
    const QPoint origin = option.rect.topLeft() + QPoint(horizontalPadding, verticalPadding);
    Layout layout;
    layout.label = QRect(origin, QSize(width, labelHeight));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a label at top 5 and 32
    // high has bottom 36, so the count starts at 42.
    layout.count = QRect(QPoint(origin.x(), layout.label.bottom() + 1 + spacing),
                         QSize(width, count.height()));
    return layout;
}

void SourceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    paintBackground(painter, option, index);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor ink = PaintedRowDelegate::ink(option);
    const Layout layout = layoutFor(option, index);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(labelFont(option));
    painter->setPen(ink);
    // The wrap flags must equal those used for measuring in layoutFor(), or the lines would break
    // differently from the measured height.
    painter->drawText(layout.label, Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
    painter->setFont(countFont(option));
    painter->setPen(selected ? ink : kitColor(ColorRole::secondaryText, option.palette));
    painter->drawText(layout.count, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(countRole).toString());
    painter->restore();
}

QSize SourceRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const Layout layout = layoutFor(option, index);
    // Subtracting the row's top turns a position into a height: for a row at 0 with a count 12
    // high starting at 42, 53 + 1 + 5 gives 59.
    return {option.rect.width(), layout.count.bottom() + 1 + verticalPadding - option.rect.top()};
}

}  // namespace korvane
