#include "main_window/kit/BusyIndicator.h"

#include <QPainter>
#include <QVariantAnimation>

#include "main_window/kit/KitColors.h"

namespace korvane {

namespace {

constexpr QSize indicatorSize{64, 6};
constexpr int sweepMilliseconds = 1400;
constexpr qreal segmentShare = 0.4;
constexpr qreal trackOpacity = 0.25;

}  // namespace

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setStartValue(0.0);
    m_animation->setKeyValueAt(0.5, 1.0);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(sweepMilliseconds);
    m_animation->setLoopCount(-1);
    m_animation->setEasingCurve(QEasingCurve::InOutSine);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize BusyIndicator::sizeHint() const {
    return indicatorSize;
}

bool BusyIndicator::isMoving() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

qreal BusyIndicator::position() const {
    return m_animation->currentValue().toReal();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QColor ink = kitColor(ColorRole::secondaryText, palette());
    // The secondary colour is already translucent; the track is a fainter share of it.
    QColor faint = ink;
    faint.setAlphaF(ink.alphaF() * trackOpacity);
    painter.setBrush(faint);
    painter.drawRoundedRect(track, radius, radius);

    const qreal segmentWidth = track.width() * segmentShare;
    qreal left = track.left() + (track.width() - segmentWidth) * position();
    if (layoutDirection() == Qt::RightToLeft) {
        left = track.right() - segmentWidth - (left - track.left());
    }
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(left, track.top(), segmentWidth, track.height()), radius,
                            radius);
}

void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_animation->start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    m_animation->stop();
    QWidget::hideEvent(event);
}

}  // namespace korvane
