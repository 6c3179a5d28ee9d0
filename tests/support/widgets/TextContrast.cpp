#include "tests/support/widgets/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace korvane::test {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& color) {
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor composite(const QColor& over, const QColor& under) {
    const double alpha = over.alphaF();
    const auto mix = [alpha](double top, double bottom) {
        return top * alpha + bottom * (1 - alpha);
    };
    return QColor::fromRgbF(static_cast<float>(mix(over.redF(), under.redF())),
                            static_cast<float>(mix(over.greenF(), under.greenF())),
                            static_cast<float>(mix(over.blueF(), under.blueF())));
}

InkOnGround measureInk(const QImage& picture, const QRect& area) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area & image.rect();
    std::unordered_map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[line[x]];
        }
    }
    // Colours a shade apart count as one, so that a gradient behind the text (a button's) still
    // outnumbers the glyphs' solid colour in a tight rectangle.
    const auto shade = [](QRgb rgb) { return (rgb >> 4) & 0x0f0f0f; };
    std::unordered_map<QRgb, int> shades;
    for (const auto& [rgb, count] : counts) {
        shades[shade(rgb)] += count;
    }
    const auto commonest =
        std::max_element(shades.begin(), shades.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    QRgb ground = 0;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        if (shade(rgb) == commonest->first && count > most) {
            most = count;
            ground = rgb;
        }
    }
    InkOnGround measured{QColor(ground), QColor(ground)};
    double best = 1;
    for (const auto& [rgb, count] : counts) {
        const double ratio = contrastRatio(QColor(rgb), measured.ground);
        if (ratio > best) {
            best = ratio;
            measured.ink = QColor(rgb);
        }
    }
    return measured;
}

}  // namespace korvane::test
