#include <gtest/gtest.h>
#include <QFont>
#include <QPainter>

#include "import/recognition/InkProfile.h"

namespace korvane {
namespace {

QImage word(const QString& text, const QString& family, int pixelHeight, bool dark) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    QImage image(pixelHeight * 12, pixelHeight * 2, QImage::Format_Grayscale8);
    image.fill(dark ? QColor(30, 30, 30) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.drawText(pixelHeight / 2, pixelHeight * 3 / 2, text);
    painter.end();
    return image;
}

TEST(InkProfile, PutsBackUnderscoresWhereTheInkHasThem) {
    struct Case {
        QString drawn;
        QString read;
        QString family;
        int height;
        bool dark;
    };
    const Case cases[] = {
        {"_0928_0001", "09280001", "DejaVu Sans", 20, false},
        {"_1002_6598", "1002 6598", "DejaVu Serif", 16, false},
        {"_0101_6647", "-0101_6647", "DejaVu Sans Mono", 24, true},
        {"IMG_0001", "IMG0001", "DejaVu Sans", 28, false},
        {"_DSC4231", "DSC4231", "DejaVu Sans", 16, false},
        // The bars of the fours outnumber the stems that end on the baseline.
        {"_1105_4434", "1105 4434", "DejaVu Sans", 34, false},
        // A dot read where the ink has the underscore is the same stroke.
        {"_1211_1401", "_1211.1401", "DejaVu Sans", 34, false},
    };
    for (const Case& c : cases) {
        const QImage image = word(c.drawn, c.family, c.height, c.dark);
        const InkProfile ink(image, image.rect());
        EXPECT_EQ(ink.restoreUnderscores(c.read, 0, image.width() - 1), c.drawn)
            << c.drawn.toStdString() << " in " << c.family.toStdString();
    }
}

TEST(InkProfile, LeavesReadingsAloneWhereTheInkHasNoUnderscore) {
    for (const QString& drawn : {QString("DSC-0001, 12."), QString("Total 2 photos")}) {
        const QImage image = word(drawn, "DejaVu Sans", 20, false);
        const InkProfile ink(image, image.rect());
        EXPECT_TRUE(ink.underscores(0, image.width() - 1).empty()) << drawn.toStdString();
        EXPECT_EQ(ink.restoreUnderscores(drawn, 0, image.width() - 1), drawn);
    }
}

// In lines set close, the area of one line takes in the underscores of the line above and the
// tops of the letters of the line below; the profile is that of the line's own ink.
TEST(InkProfile, KeepsToItsLineWhereNeighbouringLinesReachIntoItsArea) {
    const int height = 40;
    QFont font("DejaVu Sans");
    font.setPixelSize(height);
    const QStringList lines = {"_0818_5231 _1111_3162", "_0811_6830", "Selected: _0613_7138"};
    const int step = height * 5 / 4;
    QImage image(height * 14, step * 4, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(height / 2, step * (i + 1), lines[i]);
    }
    painter.end();
    // The middle line's area reaches up into the underscores of the line above (they hang about
    // a quarter of the letters' height below its baseline) and down past the tops of the capitals
    // of the line below.
    const int baseline = step * 2;
    const QRect area(0, step + height / 8, image.width(), step * 2 - height / 2 - height / 8);
    const InkProfile ink(image, area);
    EXPECT_NEAR(ink.baseline(), baseline, 2);
    EXPECT_EQ(ink.restoreUnderscores("0811 6830", 0, height * 8).toStdString(), "_0811_6830");
}

}  // namespace
}  // namespace korvane
