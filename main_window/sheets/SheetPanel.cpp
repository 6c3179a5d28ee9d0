#include "main_window/sheets/SheetPanel.h"

#include <QPainter>

#include "main_window/kit/KitColors.h"

namespace korvane {

namespace {

constexpr qreal panelRadius = 10;

}  // namespace

SheetPanel::SheetPanel(QWidget* parent) : QFrame(parent) {
    // The panel itself can hold the focus, so the host's keys work in a sheet without fields.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void SheetPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kitColor(ColorRole::separator, palette()), 1));
    painter.setBrush(kitColor(ColorRole::windowBackground, palette()));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), panelRadius,
                            panelRadius);
}

}  // namespace korvane
