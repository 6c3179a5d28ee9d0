#include "main_window/kit/Divider.h"

#include <QPainter>

#include "main_window/kit/KitColors.h"

namespace korvane {

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kitColor(ColorRole::separator, palette()));
}

}  // namespace korvane
