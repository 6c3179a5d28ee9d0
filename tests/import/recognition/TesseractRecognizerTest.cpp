#include <gtest/gtest.h>
#include <QFont>
#include <QPainter>
#include <QStringList>

#include "import/recognition/TesseractRecognizer.h"

namespace korvane {
namespace {

QImage listImage(const QStringList& lines, int pixelHeight, const QString& family = "DejaVu Sans",
                 bool dark = false, int lineStep = 0) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    lineStep = lineStep > 0 ? lineStep : pixelHeight * 2;
    QImage image(pixelHeight * 24, lineStep * (static_cast<int>(lines.size()) + 1),
                 QImage::Format_RGB32);
    image.fill(dark ? QColor(30, 30, 34) : Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(dark ? QColor(230, 230, 230) : Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(pixelHeight, lineStep * (i + 1), lines[i]);
    }
    painter.end();
    return image;
}

TEST(TesseractRecognizer, ReadsLinesWithNormalisedBoxesFromTheBottom) {
    TesseractRecognizer recognizer;
    const QImage image = listImage({"IMG_0001", "Total 2 photos", "DSC_4410.JPG"}, 24);
    const auto observations = recognizer.recognize(image);
    ASSERT_EQ(observations.size(), 3u);
    for (const auto& o : observations) {
        ASSERT_TRUE(o.topCandidate);
    }
    EXPECT_EQ(observations[0].topCandidate->string, "IMG_0001");
    EXPECT_EQ(observations[2].topCandidate->string, "DSC_4410.JPG");
    // The first line is the highest: its box starts higher than the last one's.
    EXPECT_GT(observations[0].boundingBox.y(), observations[2].boundingBox.y());
    for (const auto& o : observations) {
        EXPECT_GT(o.topCandidate->confidence, 0.5F);
        EXPECT_LE(o.topCandidate->confidence, 1.0F);
        EXPECT_GE(o.boundingBox.x(), 0.0);
        EXPECT_LE(o.boundingBox.right(), 1.0);
    }
}

// The first reading already has the underscores the model drops, where the ink has them, and
// leaves digits without one in the ink as they are.
TEST(TesseractRecognizer, PutsBackUnderscoresOfTheInkInTheFirstReading) {
    const QStringList lines = {"Selected: _0625_1953", "2) _0217_3994",    "_0310_4666, _0923_6523",
                               "tel 03 5551 0928",     "2023/09/28 10:07", "9. _1105_4434 (1st)"};
    TesseractRecognizer recognizer;
    for (int height : {24, 40}) {
        const auto observations = recognizer.recognize(listImage(lines, height));
        QStringList read;
        for (const auto& o : observations) {
            read.append(o.topCandidate ? o.topCandidate->string : QString());
        }
        EXPECT_EQ(read.join(" | ").toStdString(), lines.join(" | ").toStdString())
            << height << " pixels";
    }
}

// Lines set close together reach into each other's boxes: the underscores of one line and the
// capitals of the next. Each line is still read as its own ink shows it, not cut into a
// "_0811_" the engine would take for a name of its own and a number left over.
TEST(TesseractRecognizer, ReadsLinesSetCloseTogetherWhole) {
    const QStringList lines = {"_0818_5231 _1111_3162",
                               "_0811_6830 (1st)",
                               "Selected: _0613_7138",
                               "_0928_0374",
                               "_0928_0375",
                               "_0928_0376 (1st)"};
    TesseractRecognizer recognizer;
    for (const auto& [height, step] : {std::pair{46, 61}, std::pair{38, 49}}) {
        const auto observations =
            recognizer.recognize(listImage(lines, height, "DejaVu Sans", false, step));
        QStringList read;
        for (const auto& o : observations) {
            read.append(o.topCandidate ? o.topCandidate->string : QString());
        }
        EXPECT_EQ(read.join(" | ").toStdString(), lines.join(" | ").toStdString())
            << height << " pixels every " << step;
    }
}

TEST(TesseractRecognizer, AnEmptyPageGivesNoLines) {
    TesseractRecognizer recognizer;
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(recognizer.recognize(blank).empty());
    EXPECT_THROW(recognizer.recognize(QImage()), RecognitionError);
}

}  // namespace
}  // namespace korvane
