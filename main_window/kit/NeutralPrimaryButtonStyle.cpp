#include "main_window/kit/NeutralPrimaryButtonStyle.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>

#include "main_window/kit/KitColors.h"

namespace korvane {

namespace {

constexpr int iconTextSpacing = 6;

QColor whiteLevel(qreal level) {
    return QColor::fromRgbF(static_cast<float>(level), static_cast<float>(level),
                            static_cast<float>(level), 1.0f);
}

QSize labelContentSize(const QStyleOptionButton& option) {
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, option.text);
    if (option.icon.isNull()) {
        return text;
    }
    const QSize icon = option.iconSize;
    if (option.text.isEmpty()) {
        return icon;
    }
    return {icon.width() + iconTextSpacing + text.width(), qMax(icon.height(), text.height())};
}

QPixmap tinted(const QPixmap& source, const QColor& color) {
    QPixmap result = source;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

// One style for every such button, living as long as the application: a widget does not own the
// style it is given, and one parented to the button would go before the button is done with it.
NeutralPrimaryButtonStyle* sharedStyle() {
    static QPointer<NeutralPrimaryButtonStyle> style;
    if (!style) {
        style = new NeutralPrimaryButtonStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

NeutralPrimaryButtonStyle::NeutralPrimaryButtonStyle() = default;

QPainterPath NeutralPrimaryButtonStyle::shape(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius);
    return path;
}

QColor NeutralPrimaryButtonStyle::fillColor(bool enabled, bool pressed, const QPalette& palette) {
    if (!enabled) {
        return kitColor(ColorRole::controlBackground, palette);
    }
    return whiteLevel(pressed ? 0.25 : 0.1);
}

QColor NeutralPrimaryButtonStyle::labelColor(bool enabled, const QPalette& palette) {
    return enabled ? QColor(Qt::white) : kitColor(ColorRole::disabledControlText, palette);
}

void NeutralPrimaryButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = option->state.testFlag(State_Enabled);
    const bool pressed = option->state.testFlag(State_Sunken);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fillColor(enabled, pressed, option->palette));
    painter->drawPath(shape(QRectF(option->rect)));

    const QColor ink = labelColor(enabled, option->palette);
    const QRect content = option->rect.adjusted(horizontalPadding, verticalPadding,
                                                -horizontalPadding, -verticalPadding);
    const QSize needed = labelContentSize(*button);
    const int left = content.left() + qMax(0, (content.width() - needed.width()) / 2);
    int textLeft = left;
    if (!button->icon.isNull()) {
        const QPixmap pixmap =
            button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatioF());
        const QSize iconSize = button->iconSize;
        const QRect iconRect(left, content.center().y() - iconSize.height() / 2 + 1,
                             iconSize.width(), iconSize.height());
        painter->drawPixmap(iconRect, tinted(pixmap, ink));
        textLeft = iconRect.right() + 1 + iconTextSpacing;
    }
    if (!button->text.isEmpty()) {
        painter->setPen(ink);
        const QRect textRect(textLeft, content.top(), content.right() - textLeft + 1,
                             content.height());
        const int alignment = (button->icon.isNull() ? Qt::AlignHCenter : Qt::AlignLeft) |
                              Qt::AlignVCenter | Qt::TextShowMnemonic;
        painter->drawText(textRect, alignment, button->text);
    }
    painter->restore();
}

void NeutralPrimaryButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                              QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect || element == PE_FrameDefaultButton) {
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize NeutralPrimaryButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                                  const QSize& size, const QWidget* widget) const {
    if (type == CT_PushButton) {
        return size + QSize(2 * horizontalPadding, 2 * verticalPadding);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int NeutralPrimaryButtonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                           const QWidget* widget) const {
    if (metric == PM_ButtonShiftHorizontal || metric == PM_ButtonShiftVertical ||
        metric == PM_DefaultFrameWidth || metric == PM_ButtonDefaultIndicator) {
        return 0;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void NeutralPrimaryButtonStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    widget->setAttribute(Qt::WA_Hover, false);
}

NeutralPrimaryButton::NeutralPrimaryButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setStyle(sharedStyle());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoDefault(false);
}

void NeutralPrimaryButton::setLabelSize(const QSize& size) {
    m_labelSize = size;
    updateGeometry();
}

QSize NeutralPrimaryButton::sizeHint() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize label = m_labelSize.isValid() ? m_labelSize : labelContentSize(option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, label, this);
}

bool NeutralPrimaryButton::hitButton(const QPoint& position) const {
    return NeutralPrimaryButtonStyle::shape(QRectF(rect())).contains(QPointF(position));
}

}  // namespace korvane
