#pragma once

#include <QByteArray>
#include <QImage>

namespace korvane::test {

// The image written in one of Qt's formats ("png", "jpeg", "tiff", "webp"...).
QByteArray encodedImage(const QImage& image, const char* format);

// The image as a lossless HEIC, encoded with libheif's own HEVC encoder; empty when this libheif
// has none.
QByteArray encodeHeic(const QImage& source);

}  // namespace korvane::test
