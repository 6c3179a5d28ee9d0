#include "main_window/kit/KitFonts.h"

#include <QApplication>

namespace korvane {

namespace {

struct StyleMetrics {
    int pixelSize;
    bool bold;
};

StyleMetrics metrics(TextStyle style) {
    switch (style) {
        case TextStyle::title2:
            return {17, true};
        case TextStyle::headline:
            return {13, true};
        case TextStyle::body:
            return {13, false};
        case TextStyle::callout:
            return {12, false};
        case TextStyle::caption:
            return {10, false};
    }
    return {13, false};
}

}  // namespace

QFont kitFont(TextStyle style) {
    return kitFont(style, QApplication::font());
}

QFont kitFont(TextStyle style, const QFont& base) {
    const StyleMetrics wanted = metrics(style);
    QFont font = base;
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    return font;
}

}  // namespace korvane
