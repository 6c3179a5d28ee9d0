#pragma once

#include <QByteArray>
#include <QImage>

namespace korvane::test {

// A small JPEG (baseline, or progressive in the encoder's usual script) whose last scan is
// repeated until it has `scans` scans more than it was written with, less one.
QByteArray jpegWithScans(int scans, bool progressive = false,
                         QImage::Format format = QImage::Format_RGB32);

}  // namespace korvane::test
