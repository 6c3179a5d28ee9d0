#pragma once

#include <QByteArray>

namespace korvane {

// The most start-of-scan markers a JPEG may have before it is decoded. A camera's JPEG has 1 and
// the usual progressive script 10 (6 for grey); every scan is a pass over the whole image, so a
// file repeating one thousands of times decodes for hours.
inline constexpr int maximumJpegScans = 100;

// The start-of-scan markers of the JPEG in `bytes`, counted up to `stopAfter` + 1: segments are
// walked by their lengths, entropy-coded data byte by byte, up to the first end of image. 0 for
// bytes that are not a JPEG.
int jpegScanCount(const QByteArray& bytes, int stopAfter = maximumJpegScans);

}  // namespace korvane
