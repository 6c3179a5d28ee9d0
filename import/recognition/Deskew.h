#pragma once

#include <QImage>
#include <QTransform>

namespace korvane {

// The slant of the text lines of a grey image, in degrees (positive: the lines fall to the
// right), found where the rows of ink are sharpest; 0 when the lines are level or no slant
// within a few degrees fits better.
double textSlant(const QImage& grey);

// A level copy of a slanted image and the way back to the original's coordinates.
struct LevelledImage {
    QImage image;
    QTransform toOriginal;
};
LevelledImage levelled(const QImage& grey, double slantDegrees);

}  // namespace korvane
