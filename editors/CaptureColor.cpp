#include "editors/CaptureColor.h"

#include "records/Localization.h"

namespace korvane {

std::optional<CaptureColor> captureColorFromValue(qint64 value) {
    if (value < 1 || value > 7) {
        return std::nullopt;
    }
    return static_cast<CaptureColor>(value);
}

QString colorName(CaptureColor color) {
    switch (color) {
        case CaptureColor::red:
            return localized("赤");
        case CaptureColor::orange:
            return localized("オレンジ");
        case CaptureColor::yellow:
            return localized("黄");
        case CaptureColor::green:
            return localized("緑");
        case CaptureColor::blue:
            return localized("青");
        case CaptureColor::pink:
            return localized("ピンク");
        case CaptureColor::purple:
            return localized("紫");
    }
    return {};
}

const QList<CaptureColor>& allCaptureColors() {
    static const QList<CaptureColor> colors{
        CaptureColor::red,  CaptureColor::orange, CaptureColor::yellow, CaptureColor::green,
        CaptureColor::blue, CaptureColor::pink,   CaptureColor::purple};
    return colors;
}

const QList<CaptureColor>& markingColors(PhotoEditor editor) {
    static const QList<CaptureColor> lightroom{CaptureColor::red, CaptureColor::yellow,
                                               CaptureColor::green, CaptureColor::blue,
                                               CaptureColor::purple};
    return editor == PhotoEditor::lightroomClassic ? lightroom : allCaptureColors();
}

std::optional<QString> lightroomColorKey(CaptureColor color) {
    switch (color) {
        case CaptureColor::red:
            return QStringLiteral("red");
        case CaptureColor::yellow:
            return QStringLiteral("yellow");
        case CaptureColor::green:
            return QStringLiteral("green");
        case CaptureColor::blue:
            return QStringLiteral("blue");
        case CaptureColor::purple:
            return QStringLiteral("purple");
        case CaptureColor::orange:
        case CaptureColor::pink:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace korvane
