#include "main_window/kit/LinkButton.h"

#include <QPainter>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/TextTones.h"

namespace korvane {

LinkButton::LinkButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

QSize LinkButton::sizeHint() const {
    // The line's own leading leaves room above and below the text for the focus frame.
    return {fontMetrics().horizontalAdvance(text()) + 4, lineHeight(font(), text())};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(toneColor(isDown() ? TextTone::secondary : TextTone::primary, palette(),
                             colorGroupOf(*this)));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        painter.setPen(QPen(kitColor(ColorRole::separator, palette()), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace korvane
