#include "import/recognition/ReadLine.h"

#include <algorithm>

#include <QStringList>

#include "import/recognition/InkProfile.h"

namespace korvane {

namespace {

// The stroke of an underscore reaches a word when no more than this part of the letters' height
// lies between them; a space is wider.
constexpr double reachOfStroke = 0.25;

int overlap(int first, int last, const QRect& box) {
    return std::max(0, std::min(last, box.right()) - std::max(first, box.left()) + 1);
}

}  // namespace

QString ReadLine::text() const {
    QStringList parts;
    for (const ReadWord& word : words) {
        if (!word.text.isEmpty()) {
            parts.append(word.text);
        }
    }
    return parts.join(QLatin1Char(' '));
}

void restoreUnderscoresFromInk(ReadLine& line, const InkProfile& ink) {
    auto& words = line.words;
    if (ink.baseline() < 0 || words.empty()) {
        return;
    }
    const auto strokes = ink.underscores(ink.area().left(), ink.area().right());
    // The engine's box of a word may take in the next words when it lost an underscore; each
    // word keeps the ink between its neighbours, without a stroke it shares with one of them.
    for (size_t i = 0; i < words.size(); ++i) {
        int left = words[i].box.left();
        int right = words[i].box.right();
        if (i > 0) {
            left = std::max(left, words[i - 1].box.right() + 1);
        }
        if (i + 1 < words.size()) {
            right = std::min(right, words[i + 1].box.left() - 1);
        }
        for (const auto& [first, last] : strokes) {
            if (first < left && last >= left) {
                left = last + 1;
            }
            if (first <= right && last > right) {
                right = first - 1;
            }
        }
        const auto extent = ink.inkExtent(left, right);
        if (extent) {
            words[i].box.setLeft(extent->first);
            words[i].box.setRight(extent->second);
        }
    }
    const int reach = std::max(2, static_cast<int>(ink.bodyHeight() * reachOfStroke));
    const auto reaches = [reach](int leftEdge, int rightEdge) {
        return rightEdge - leftEdge - 1 <= reach;
    };
    // The engine may read the stroke between two numbers as a word of its own, and the line
    // would end in "_0928_ 0375"; such a word gives way to the stroke, which joins the words it
    // reaches as any underscore does.
    for (size_t i = 0; i < words.size();) {
        const ReadWord& word = words[i];
        const bool onlyStroke =
            !word.text.isEmpty() &&
            std::all_of(word.text.begin(), word.text.end(),
                        [](QChar c) { return c == QLatin1Char('_'); }) &&
            std::any_of(strokes.begin(), strokes.end(), [&](const auto& stroke) {
                const auto& [first, last] = stroke;
                return 2 * overlap(first, last, word.box) > word.box.width() &&
                       ((i > 0 && reaches(words[i - 1].box.right(), first)) ||
                        (i + 1 < words.size() && reaches(last, words[i + 1].box.left())));
            });
        if (onlyStroke) {
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (ReadWord& word : words) {
        word.text = ink.restoreUnderscores(word.text, word.box.left(), word.box.right());
    }
    for (const auto& [first, last] : strokes) {
        const int middle = (first + last) / 2;
        size_t right = 0;
        while (right < words.size() && words[right].box.center().x() < middle) {
            ++right;
        }
        // The word before the middle of the stroke, when there is one.
        const bool hasLeft = right > 0;
        const size_t left = hasLeft ? right - 1 : 0;
        const bool inLeft = hasLeft && 2 * overlap(first, last, words[left].box) > last - first + 1;
        const bool inRight =
            right < words.size() && 2 * overlap(first, last, words[right].box) > last - first + 1;
        // The reading may hold the stroke at the end or start of a word and still have read a
        // space into the name after or before it.
        bool joinsLeft = hasLeft && (inLeft || reaches(words[left].box.right(), first));
        bool joinsRight =
            right < words.size() && (inRight || reaches(last, words[right].box.left()));
        const bool leftHasIt = joinsLeft && words[left].text.endsWith(QLatin1Char('_'));
        const bool rightHasIt = joinsRight && words[right].text.startsWith(QLatin1Char('_'));
        if ((inLeft && !leftHasIt) || (inRight && !rightHasIt)) {
            continue;  // inside a word: put back above, or the word's ink does not allow it
        }
        if (!leftHasIt && !rightHasIt) {
            if (joinsRight) {
                words[right].text.prepend(QLatin1Char('_'));
            } else if (joinsLeft) {
                words[left].text.append(QLatin1Char('_'));
            }
        }
        if (joinsLeft && joinsRight) {
            ReadWord& merged = words[left];
            const ReadWord& next = words[right];
            merged.text += leftHasIt && rightHasIt ? next.text.mid(1) : next.text;
            merged.box = merged.box.united(next.box);
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(right));
        }
    }
}

}  // namespace korvane
