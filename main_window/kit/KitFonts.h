#pragma once

#include <QFont>

namespace korvane {

// The text styles of the window, in pixels so that one point of the design is one logical
// pixel on every screen.
enum class TextStyle { title2, headline, body, callout, caption };

// The application's font in the style's size and weight.
QFont kitFont(TextStyle style);
// The same, from a given base font (so a widget keeps its family).
QFont kitFont(TextStyle style, const QFont& base);

}  // namespace korvane
