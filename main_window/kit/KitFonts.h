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
// The system's monospaced font in the body size, for names and read texts.
QFont monospacedBody();

// The height one line of `text` takes in `font`, the fonts that stand in for its missing
// characters included: a Latin font leaves Japanese to a fallback with a taller ascent and
// descent, and the laid-out line takes those. Japanese is always measured with it, so a control
// keeps one height whichever language or data it shows.
int lineHeight(const QFont& font, const QString& text = QString());

}  // namespace korvane
