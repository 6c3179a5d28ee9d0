#include "main_window/kit/KitFonts.h"

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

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

QFont monospacedBody() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(metrics(TextStyle::body).pixelSize);
    return font;
}

int lineHeight(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    // An ideograph (国) stands for the Japanese the fallback draws.
    QString sample = text + QChar(0x56FD);
    // Measured as one line: the text's own breaks would add lines that are not drawn.
    sample.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QRect unbounded(0, 0, 1 << 20, 1 << 12);
    return std::max(metrics.height(),
                    metrics.boundingRect(unbounded, Qt::TextSingleLine, sample).height());
}

}  // namespace korvane
