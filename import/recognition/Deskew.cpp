#include "import/recognition/Deskew.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <QPainter>

namespace korvane {

namespace {
constexpr double largestSlant = 3.0;
constexpr double slantStep = 0.1;
// Below this the engine reads as well as on a level image.
constexpr double smallestCorrection = 0.4;
constexpr int sampleWidth = 1200;
}  // namespace

double textSlant(const QImage& grey) {
    if (grey.isNull() || grey.width() < 32 || grey.height() < 32) {
        return 0;
    }
    const QImage sample = grey.width() > sampleWidth
                              ? grey.scaledToWidth(sampleWidth, Qt::SmoothTransformation)
                              : grey;
    int histogram[256] = {};
    for (int y = 0; y < sample.height(); ++y) {
        const uchar* row = sample.constScanLine(y);
        for (int x = 0; x < sample.width(); ++x) {
            ++histogram[row[x]];
        }
    }
    const int background =
        static_cast<int>(std::max_element(histogram, histogram + 256) - histogram);
    std::vector<QPoint> ink;
    for (int y = 0; y < sample.height(); ++y) {
        const uchar* row = sample.constScanLine(y);
        for (int x = 0; x < sample.width(); ++x) {
            if (std::abs(row[x] - background) > 96) {
                ink.emplace_back(x, y);
            }
        }
    }
    if (ink.size() < 64) {
        return 0;
    }
    const int margin =
        static_cast<int>(sample.width() * std::tan(largestSlant * std::numbers::pi / 180)) + 2;
    std::vector<double> rows(static_cast<size_t>(sample.height() + 2 * margin));
    double bestScore = -1;
    double bestSlant = 0;
    double levelScore = 0;
    const int steps = static_cast<int>(std::lround(largestSlant / slantStep));
    for (int step = -steps; step <= steps; ++step) {
        const double slant = step * slantStep;
        const double rise = std::tan(slant * std::numbers::pi / 180);
        std::fill(rows.begin(), rows.end(), 0.0);
        for (const QPoint& point : ink) {
            const int row = static_cast<int>(std::lround(point.y() - point.x() * rise)) + margin;
            if (row >= 0 && row < static_cast<int>(rows.size())) {
                rows[static_cast<size_t>(row)] += 1;
            }
        }
        double score = 0;
        for (double count : rows) {
            score += count * count;
        }
        if (step == 0) {
            levelScore = score;
        }
        if (score > bestScore) {
            bestScore = score;
            bestSlant = slant;
        }
    }
    // A clear gain only: flat pages and pictures without lines of text stay as they are.
    if (std::abs(bestSlant) < smallestCorrection || bestScore < levelScore * 1.05) {
        return 0;
    }
    return bestSlant;
}

LevelledImage levelled(const QImage& grey, double slantDegrees) {
    const QTransform turn = QTransform().rotate(-slantDegrees);
    const QRect bounds = turn.mapRect(grey.rect());
    QImage image(bounds.size(), QImage::Format_Grayscale8);
    int histogram[256] = {};
    for (int y = 0; y < grey.height(); y += 4) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); x += 4) {
            ++histogram[row[x]];
        }
    }
    const int background =
        static_cast<int>(std::max_element(histogram, histogram + 256) - histogram);
    image.fill(QColor(background, background, background));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform toLevel = turn * QTransform::fromTranslate(-bounds.left(), -bounds.top());
    painter.setTransform(toLevel);
    painter.drawImage(0, 0, grey);
    painter.end();
    return {image, toLevel.inverted()};
}

}  // namespace korvane
