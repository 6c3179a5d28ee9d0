#pragma once

#include <QPainterPath>
#include <QProxyStyle>
#include <QPushButton>

namespace korvane {

// The look of the one action a view exists for: a near-black rounded button with a white label
// in place of the accent-coloured default button. It pads the label and paints the fill and the
// label's colour; the font stays the button's own, so each use chooses it.
class NeutralPrimaryButtonStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 6;
    static constexpr qreal cornerRadius = 6;

    NeutralPrimaryButtonStyle();

    static QPainterPath shape(const QRectF& rect);
    // Fixed greys while enabled, so both appearances look the same; the disabled colours follow
    // the appearance, and a disabled button never shows as pressed.
    static QColor fillColor(bool enabled, bool pressed, const QPalette& palette);
    static QColor labelColor(bool enabled, const QPalette& palette);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// A push button drawn with NeutralPrimaryButtonStyle, whose whole rounded shape (the padding
// too) takes the click.
class NeutralPrimaryButton : public QPushButton {
    Q_OBJECT

public:
    explicit NeutralPrimaryButton(const QString& text = {}, QWidget* parent = nullptr);

    // Fixes the label's size (the button is the label plus the padding); an invalid size lets
    // the label take what its icon and text need.
    void setLabelSize(const QSize& size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& position) const override;

private:
    QSize m_labelSize;
};

}  // namespace korvane
