#pragma once

#include <QByteArray>
#include <QImage>

namespace korvane {

// What an image may measure before it is decoded at all.
inline constexpr double maximumImageSide = 20'000;
inline constexpr double maximumImagePixels = 60'000'000;
// The longer side of every decoded image at most.
inline constexpr int decodedImageSide = 6'000;

namespace ImportService {

// Decodes the image in `bytes` (JPEG, PNG, GIF, BMP, TIFF, WebP, HEIC/HEIF), orientation
// applied, checking its pixel size from the header first. The result is at most 6,000 pixels on
// its longer side; JPEG is decoded straight at that size, other formats are scaled after.
QImage loadImage(const QByteArray& bytes);

}  // namespace ImportService
}  // namespace korvane
