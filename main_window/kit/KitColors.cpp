#include "main_window/kit/KitColors.h"

namespace korvane {

namespace {

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

qreal secondaryTextAlpha(bool dark) {
    return dark ? 0.55 : 0.5;
}

bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() <
           palette.color(QPalette::Active, QPalette::WindowText).lightnessF();
}

QColor kitColor(ColorRole role, const QPalette& palette) {
    const bool dark = isDarkPalette(palette);
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    switch (role) {
        case ColorRole::primaryText:
            return text;
        case ColorRole::secondaryText:
            return withAlpha(text, secondaryTextAlpha(dark));
        case ColorRole::windowBackground:
            return palette.color(QPalette::Active, QPalette::Window);
        case ColorRole::controlBackground:
            return dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(0xff, 0xff, 0xff);
        case ColorRole::separator:
            return withAlpha(text, dark ? 0.18 : 0.12);
        case ColorRole::disabledControlText:
            return withAlpha(text, 0.25);
        case ColorRole::dimming:
            return QColor(0, 0, 0, dark ? 110 : 70);
        case ColorRole::intakeTint:
            return withAlpha(text, dark ? 0.06 : 0.035);
        case ColorRole::orange:
            return dark ? QColor(0xff, 0x9f, 0x0a) : QColor(0xc9, 0x6a, 0x00);
        case ColorRole::red:
            return dark ? QColor(0xff, 0x45, 0x3a) : QColor(0xd7, 0x00, 0x15);
    }
    return text;
}

QPalette tintedPalette(const QPalette& palette) {
    QPalette tinted = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        tinted.setColor(group, QPalette::Highlight, kitColor(ColorRole::primaryText, palette));
        tinted.setColor(group, QPalette::HighlightedText,
                        kitColor(ColorRole::windowBackground, palette));
    }
    return tinted;
}

}  // namespace korvane
