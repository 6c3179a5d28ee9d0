#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>

namespace korvane {

// The ink of one line of text, column by column: where the words are, and where an underscore
// lies below the baseline. Recognition engines often read "_" as a space or not at all; the
// ink still shows it.
class InkProfile {
public:
    // `grey` is an 8-bit grey image; light text on dark is handled like dark on light.
    InkProfile(const QImage& grey, const QRect& area);

    // Runs of columns with ink, split where the ink pauses for at least `minimumGap` columns.
    std::vector<std::pair<int, int>> runs(int minimumGap) const;

    // The first and last columns in [from, to] with ink; none when there is none.
    std::optional<std::pair<int, int>> inkExtent(int from, int to) const;

    // Runs of columns in [from, to] whose ink lies wholly below the baseline.
    std::vector<std::pair<int, int>> underscores(int from, int to) const;

    const QRect& area() const { return m_area; }

    // The row most tall columns end on, and the height of the letters above it; -1 and 0 when
    // the area holds no text.
    int baseline() const { return m_baseline; }
    int bodyHeight() const { return m_baseline < 0 ? 0 : m_baseline - m_bodyTop + 1; }

    // The reading of the word in [from, to] with its underscores put back where the ink has
    // them, when the reading has fewer than the ink; the reading itself otherwise, or when its
    // characters cannot be laid over the ink with widths a character can have.
    QString restoreUnderscores(const QString& reading, int from, int to) const;

private:
    // The rows of the area that hold the line's own ink, without what a neighbouring line
    // reaches into it from above or below.
    std::pair<int, int> textBand(const QImage& grey, int background, int threshold) const;
    int column(int x) const { return x - m_area.left(); }
    bool hasInk(int x) const { return m_top[static_cast<size_t>(column(x))] >= 0; }
    bool isLow(int x) const;

    QRect m_area;
    std::vector<int> m_top;     // per column, the first ink row (-1: none)
    std::vector<int> m_bottom;  // per column, the last ink row
    int m_baseline = -1;        // the row most tall columns end on
    int m_bodyTop = -1;
};

}  // namespace korvane
