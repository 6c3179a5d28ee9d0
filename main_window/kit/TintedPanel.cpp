#include "main_window/kit/TintedPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace korvane {

TintedPanel::TintedPanel(QWidget* parent) : QWidget(parent) {}

void TintedPanel::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void TintedPanel::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void TintedPanel::setBorder(const QColor& color, qreal width, const QList<qreal>& dashes) {
    m_borderColor = color;
    m_borderWidth = width;
    m_dashes = dashes;
    update();
}

void TintedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, m_radius, m_radius);
    if (m_fill.isValid()) {
        painter.fillPath(shape, m_fill);
    }
    if (!m_borderColor.isValid()) {
        return;
    }
    // Inset by half the pen, so the line lies inside the shape as the fill does.
    const qreal half = m_borderWidth / 2;
    QPen pen(m_borderColor, m_borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (!m_dashes.isEmpty()) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        for (qreal length : m_dashes) {
            pattern.append(length / m_borderWidth);
        }
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), m_radius - half,
                            m_radius - half);
}

}  // namespace korvane
