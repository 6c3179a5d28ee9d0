#include "import/recognition/InkProfile.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace korvane {

namespace {

// The widths characters of a line may have, in heights of its letters: from a dot to a "W".
constexpr double narrowestCharacter = 0.1;
constexpr double widestCharacter = 1.6;

// How far from the letters of a line, in their height, ink still belongs to the line: a mark
// above them (the dot of an "i" that has no tall letter beside it), an underscore below them.
constexpr double ownMarkAbove = 0.1;
constexpr double ownStrokeBelow = 0.3;

// Where the ink has an underscore, a hyphen, dot or tilde beside it is the same stroke read twice.
QString withoutStrokeReadTwice(QString reading) {
    for (const char* twice : {"_-", "-_", "_.", "._", "_~", "~_"}) {
        reading.replace(QLatin1String(twice), QStringLiteral("_"));
    }
    return reading;
}

}  // namespace

std::pair<int, int> InkProfile::textBand(const QImage& grey, int background, int threshold) const {
    // Runs of rows with ink, and how much ink each holds.
    struct Band {
        int top;
        int bottom;
        long ink;
    };
    std::vector<Band> bands;
    for (int y = m_area.top(); y <= m_area.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        long ink = 0;
        for (int x = m_area.left(); x <= m_area.right(); ++x) {
            ink += std::abs(row[x] - background) > threshold ? 1 : 0;
        }
        if (ink == 0) {
            continue;
        }
        if (!bands.empty() && bands.back().bottom == y - 1) {
            bands.back().bottom = y;
            bands.back().ink += ink;
        } else {
            bands.push_back({y, y, ink});
        }
    }
    if (bands.empty()) {
        return {m_area.top(), m_area.bottom()};
    }
    // The line's letters hold most of the ink. Above them, past a pause, lies only the
    // underscore or descender of the line before; below them the line's own underscores hang
    // close, and the tops of the next line's letters come later.
    const auto main = std::max_element(bands.begin(), bands.end(),
                                       [](const Band& a, const Band& b) { return a.ink < b.ink; });
    const int height = main->bottom - main->top + 1;
    int top = main->top;
    int bottom = main->bottom;
    for (auto above = std::make_reverse_iterator(main); above != bands.rend(); ++above) {
        if (top - above->bottom - 1 > height * ownMarkAbove) {
            break;
        }
        top = above->top;
    }
    for (auto below = main + 1; below != bands.end(); ++below) {
        if (below->top - main->bottom - 1 > height * ownStrokeBelow) {
            break;
        }
        bottom = below->bottom;
    }
    return {top, bottom};
}

InkProfile::InkProfile(const QImage& grey, const QRect& area)
    : m_area(area.intersected(grey.rect())) {
    const size_t columns = static_cast<size_t>(std::max(0, m_area.width()));
    m_top.assign(columns, -1);
    m_bottom.assign(columns, -1);
    if (m_area.isEmpty()) {
        return;
    }
    int histogram[256] = {};
    for (int y = m_area.top(); y <= m_area.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = m_area.left(); x <= m_area.right(); ++x) {
            ++histogram[row[x]];
        }
    }
    const int background =
        static_cast<int>(std::max_element(histogram, histogram + 256) - histogram);
    int farthest = 0;
    for (int value = 0; value < 256; ++value) {
        if (histogram[value] > 0) {
            farthest = std::max(farthest, std::abs(value - background));
        }
    }
    // Below this contrast the crop holds no text, only noise of the background.
    const int threshold = std::max(24, farthest * 3 / 10);
    const auto [bandTop, bandBottom] = textBand(grey, background, threshold);
    for (int y = bandTop; y <= bandBottom; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = m_area.left(); x <= m_area.right(); ++x) {
            if (std::abs(row[x] - background) > threshold) {
                const size_t c = static_cast<size_t>(column(x));
                if (m_top[c] < 0) {
                    m_top[c] = y;
                }
                m_bottom[c] = y;
            }
        }
    }
    int highest = -1;
    int lowest = -1;
    for (size_t c = 0; c < columns; ++c) {
        if (m_top[c] >= 0) {
            highest = highest < 0 ? m_top[c] : std::min(highest, m_top[c]);
            lowest = std::max(lowest, m_bottom[c]);
        }
    }
    if (highest < 0) {
        return;
    }
    // Tall columns reach into the upper half of the ink; those of most glyphs end on the baseline.
    const int middle = (highest + lowest) / 2;
    std::map<int, int> endings;
    for (size_t c = 0; c < columns; ++c) {
        if (m_top[c] >= 0 && m_top[c] <= middle) {
            ++endings[m_bottom[c]];
        }
    }
    if (endings.empty()) {
        return;
    }
    // Some glyphs end above it (the bar of a "4" in a run of fours may outnumber the stems), so
    // the baseline is the lowest row nearly as common as the most common one.
    const int mostCommon =
        std::max_element(endings.begin(), endings.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->second;
    for (const auto& [row, count] : endings) {
        if (2 * count >= mostCommon) {
            m_baseline = row;
        }
    }
    m_bodyTop = highest;
}

bool InkProfile::isLow(int x) const {
    const size_t c = static_cast<size_t>(column(x));
    return m_baseline >= 0 && m_top[c] > m_baseline;
}

std::vector<std::pair<int, int>> InkProfile::runs(int minimumGap) const {
    std::vector<std::pair<int, int>> result;
    int start = -1;
    int last = -1;
    for (int x = m_area.left(); x <= m_area.right(); ++x) {
        if (!hasInk(x)) {
            continue;
        }
        if (start < 0) {
            start = x;
        } else if (x - last - 1 >= minimumGap) {
            result.emplace_back(start, last);
            start = x;
        }
        last = x;
    }
    if (start >= 0) {
        result.emplace_back(start, last);
    }
    return result;
}

std::optional<std::pair<int, int>> InkProfile::inkExtent(int from, int to) const {
    from = std::max(from, m_area.left());
    to = std::min(to, m_area.right());
    std::optional<std::pair<int, int>> extent;
    for (int x = from; x <= to; ++x) {
        if (hasInk(x)) {
            extent = {extent ? extent->first : x, x};
        }
    }
    return extent;
}

std::vector<std::pair<int, int>> InkProfile::underscores(int from, int to) const {
    std::vector<std::pair<int, int>> result;
    if (m_baseline < 0) {
        return result;
    }
    from = std::max(from, m_area.left());
    to = std::min(to, m_area.right());
    // An underscore is about half a letter wide; shorter low marks are noise or commas.
    const int minimumWidth = std::max(2, (m_baseline - m_bodyTop + 1) / 4);
    int start = -1;
    int last = -1;
    for (int x = from; x <= to + 1; ++x) {
        const bool low = x <= to && hasInk(x) && isLow(x);
        if (low) {
            if (start < 0) {
                start = x;
            }
            last = x;
            continue;
        }
        if (start >= 0) {
            if (last - start + 1 >= minimumWidth) {
                result.emplace_back(start, last);
            }
            start = -1;
        }
    }
    return result;
}

QString InkProfile::restoreUnderscores(const QString& reading, int from, int to) const {
    const auto lows = underscores(from, to);
    if (lows.empty()) {
        return reading;
    }
    if (reading.count(QLatin1Char('_')) >= static_cast<qsizetype>(lows.size())) {
        return withoutStrokeReadTwice(reading);
    }
    QString characters = reading;
    characters.remove(QLatin1Char('_'));
    characters.remove(QLatin1Char(' '));
    // The pieces of the word: underscores, and blocks of other glyphs between them. A block
    // reaches from the underscore before it to the one after it, side bearings included, so that
    // "1002" is as wide as "6598" although the ink of "1" is narrow.
    struct Piece {
        bool underscore;
        int width;
    };
    std::vector<Piece> pieces;
    const int first = std::max(from, m_area.left());
    const int last = std::min(to, m_area.right());
    const auto blockInk = [&](int left, int right) {
        for (int x = left; x <= right; ++x) {
            if (hasInk(x) && !isLow(x)) {
                return true;
            }
        }
        return false;
    };
    const auto firstInk = [&](int left, int right) {
        for (int x = left; x <= right; ++x) {
            if (hasInk(x)) {
                return x;
            }
        }
        return right + 1;
    };
    const auto lastInk = [&](int left, int right) {
        for (int x = right; x >= left; --x) {
            if (hasInk(x)) {
                return x;
            }
        }
        return left - 1;
    };
    int left = firstInk(first, last);
    for (size_t i = 0; i <= lows.size(); ++i) {
        const int right = i < lows.size() ? lows[i].first - 1 : lastInk(first, last);
        if (right >= left && blockInk(left, right)) {
            pieces.push_back({false, right - left + 1});
        }
        if (i < lows.size()) {
            pieces.push_back({true, 0});
            left = lows[i].second + 1;
        }
    }
    int blockWidth = 0;
    int blocks = 0;
    for (const Piece& piece : pieces) {
        if (!piece.underscore) {
            blockWidth += piece.width;
            ++blocks;
        }
    }
    if (blocks == 0 || characters.size() < blocks) {
        return reading;
    }
    // Lay the characters over the blocks by width; digits of one font are equally wide. A block
    // far wider or narrower than its characters can be means the reading does not belong to
    // this ink (the engine's box of the word took in its neighbour's).
    const double height = std::max(1, bodyHeight());
    QString restored;
    qsizetype used = 0;
    int widthSoFar = 0;
    int blocksSoFar = 0;
    for (const Piece& piece : pieces) {
        if (piece.underscore) {
            restored += QLatin1Char('_');
            continue;
        }
        widthSoFar += piece.width;
        ++blocksSoFar;
        qsizetype until =
            std::llround(static_cast<double>(characters.size()) * widthSoFar / blockWidth);
        until = std::max<qsizetype>(until, used + 1);
        until = std::min<qsizetype>(until, characters.size() - (blocks - blocksSoFar));
        const double widthPerCharacter = piece.width / static_cast<double>(until - used);
        if (widthPerCharacter > widestCharacter * height ||
            widthPerCharacter < narrowestCharacter * height) {
            return reading;
        }
        restored += characters.mid(used, until - used);
        used = until;
    }
    return withoutStrokeReadTwice(restored);
}

}  // namespace korvane
