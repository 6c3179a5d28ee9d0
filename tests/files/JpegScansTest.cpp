#include "files/JpegScans.h"

#include <gtest/gtest.h>

#include "tests/support/documents/Jpegs.h"

namespace korvane {
namespace {

QByteArray jpeg(QImage::Format format, bool progressive) {
    return test::jpegWithScans(1, progressive, format);
}

TEST(JpegScans, CountsTheScansUpToTheEndOfTheImage) {
    const QByteArray baseline = jpeg(QImage::Format_RGB32, false);
    EXPECT_EQ(jpegScanCount(baseline), 1);
    EXPECT_EQ(jpegScanCount(jpeg(QImage::Format_RGB32, true)), 10);
    EXPECT_EQ(jpegScanCount(jpeg(QImage::Format_Grayscale8, true)), 6);

    // The scan repeated: counting stops one past the limit.
    const qsizetype scan = baseline.lastIndexOf("\xff\xda");
    const QByteArray repeatedScan = baseline.mid(scan, baseline.size() - 2 - scan);
    QByteArray repeated = baseline.left(baseline.size() - 2);
    for (int i = 0; i < 300; ++i) {
        repeated += repeatedScan;
    }
    EXPECT_EQ(jpegScanCount(repeated + "\xff\xd9"), maximumJpegScans + 1);
    // Whatever follows the end of the image is no part of it.
    EXPECT_EQ(jpegScanCount(baseline + repeatedScan + repeatedScan), 1);
    EXPECT_EQ(jpegScanCount("not a jpeg"), 0);
    EXPECT_EQ(jpegScanCount(baseline.left(baseline.size() - 10)), 1) << "cut short";
}

}  // namespace
}  // namespace korvane
