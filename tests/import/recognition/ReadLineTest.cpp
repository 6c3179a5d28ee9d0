/*
 * Draws a line of text, divides it by hand into words with boxes as a recogniser might report
 * them, and checks that the underscore strokes in the ink decide which words are joined again. The
 * drawing and the box arithmetic share one font, left edge and baseline, so that a box lies over
 * the characters it stands for; change one and the other has to follow.
 */
#include <gtest/gtest.h>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "import/recognition/InkProfile.h"
#include "import/recognition/ReadLine.h"

namespace korvane {
namespace {

constexpr int pixelHeight = 30;
constexpr int start = 15;

QFont font() {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelHeight);
    return font;
}

QImage drawn(const QString& text) {
    QImage image(pixelHeight * 14, pixelHeight * 2, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // The y given to drawText is the baseline: row 45 of 60, which leaves room below it for the
    // underscore stroke.
    painter.drawText(start, pixelHeight * 3 / 2, text);
    painter.end();
    return image;
}

// The box of the characters [from, to) of the drawn text, as the engine gives a word's.
QRect boxOf(const QString& text, qsizetype from, qsizetype to) {
    const QFontMetrics metrics(font());
    const int left = start + metrics.horizontalAdvance(text.left(from));
    // QRect's corners are inclusive, so without the -1 the boxes of neighbouring ranges such as
    // [1, 5) and [5, 6) would share a column.
    const int right = start + metrics.horizontalAdvance(text.left(to)) - 1;
    return QRect(QPoint(left, pixelHeight / 2), QPoint(right, pixelHeight * 3 / 2));
}

TEST(ReadLine, JoinsTheWordsAnUnderscoreStrokeRunsBetween) {
    struct Case {
        const char* what;
        QString ink;
        // The words as the engine read them: text and the range of drawn characters it covers.
        std::vector<std::tuple<QString, qsizetype, qsizetype>> words;
        QString expected;
    };
    const Case cases[] = {
        {"the underscore read as a word of its own",
         "_0928_0375",
         {{"0928", 1, 10}, {"_", 5, 6}, {"0375", 6, 10}},
         "_0928_0375"},
        {"the underscore lost between two words",
         "_0928_0002",
         {{"0928", 1, 5}, {"0002", 6, 10}},
         "_0928_0002"},
        {"the underscore read at the end of the first word",
         "_0928_0002",
         {{"_0928_", 0, 6}, {"0002", 6, 10}},
         "_0928_0002"},
        {"a lone underscore between spaces stays a word",
         "a _ b",
         {{"a", 0, 1}, {"_", 2, 3}, {"b", 4, 5}},
         "a _ b"},
        {"words a space apart stay apart",
         "0928 0002",
         {{"0928", 0, 4}, {"0002", 5, 9}},
         "0928 0002"},
    };
    for (const Case& c : cases) {
        const QImage image = drawn(c.ink);
        ReadLine line;
        for (const auto& [text, from, to] : c.words) {
            line.words.push_back({text, boxOf(c.ink, from, to)});
        }
        // The line is changed in place, so the joined words show in text() afterwards.
        restoreUnderscoresFromInk(line, InkProfile(image, image.rect()));
        EXPECT_EQ(line.text().toStdString(), c.expected.toStdString()) << c.what;
    }
}

}  // namespace
}  // namespace korvane
