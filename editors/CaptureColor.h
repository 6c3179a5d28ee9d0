#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "editors/PhotoEditor.h"

namespace korvane {

// A colour tag a mark may set, by its stored number (the first editor's own colour numbers;
// 0, "no tag", is not a colour).
enum class CaptureColor {
    red = 1,
    orange = 2,
    yellow = 3,
    green = 4,
    blue = 5,
    pink = 6,
    purple = 7
};

inline int value(CaptureColor color) {
    return static_cast<int>(color);
}
// The colour of a stored number 1 to 7, or none.
std::optional<CaptureColor> captureColorFromValue(qint64 value);
// The localised display name.
QString colorName(CaptureColor color);
// Every colour, in order.
const QList<CaptureColor>& allCaptureColors();
// The colours the marking settings of one editor may offer, in order.
const QList<CaptureColor>& markingColors(PhotoEditor editor);
// The name under which the second editor's plug-in reports the label text of a colour
// ("red", "yellow", ...); none for the colours it does not offer.
std::optional<QString> lightroomColorKey(CaptureColor color);

}  // namespace korvane
