#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace korvane::test {

// The WCAG 2 contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& first, const QColor& second);

// `over` drawn on the opaque `under`, as the screen shows it.
QColor composite(const QColor& over, const QColor& under);

// A text as the picture shows it: the most common colour of its rectangle (shades a little apart
// counted together) is taken for the ground, and the pixel that stands out most from it for the
// ink, so antialiased edges and the empty space around the glyphs do not count. `area` must not
// be empty.
struct InkOnGround {
    QColor ink;
    QColor ground;
    double ratio() const { return contrastRatio(ink, ground); }
};
InkOnGround measureInk(const QImage& picture, const QRect& area);

}  // namespace korvane::test
