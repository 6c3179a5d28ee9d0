#pragma once

#include <vector>

#include <QRect>
#include <QString>

namespace korvane {

class InkProfile;

// One word the engine read, with its box in pixels (origin at the top left).
struct ReadWord {
    QString text;
    QRect box;
};

// One recognised line as the engine split it into words, left to right.
struct ReadLine {
    std::vector<ReadWord> words;

    // The words joined by single spaces.
    QString text() const;
};

// Puts back the underscores the engine lost from the line where its ink has one: a stroke
// wholly below the baseline. Inside a word the stroke takes its place among the characters by
// their widths; between words it joins the words its stroke reaches on either side, so
// "_0928 0002" becomes "_0928_0002" only where the ink runs on from one number to the other.
// A line whose ink has no underscore is left as read, whatever its digits.
void restoreUnderscoresFromInk(ReadLine& line, const InkProfile& ink);

}  // namespace korvane
