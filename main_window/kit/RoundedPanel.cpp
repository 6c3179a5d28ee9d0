#include "main_window/kit/RoundedPanel.h"

#include <QPainter>

#include "main_window/kit/KitColors.h"

namespace korvane {

RoundedPanel::RoundedPanel(Border border, QWidget* parent) : QWidget(parent), m_border(border) {}

void RoundedPanel::setBorder(Border border) {
    m_border = border;
    update();
}

void RoundedPanel::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void RoundedPanel::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kitColor(ColorRole::separator, palette()), m_border == Border::dashed ? 1.5 : 1);
    if (m_border == Border::dashed) {
        pen.setColor(kitColor(ColorRole::secondaryText, palette()));
        pen.setDashPattern({4, 3});
    }
    painter.setPen(pen);
    painter.setBrush(m_fill.isValid() ? m_fill : kitColor(ColorRole::controlBackground, palette()));
    const qreal half = pen.widthF() / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
}

}  // namespace korvane
