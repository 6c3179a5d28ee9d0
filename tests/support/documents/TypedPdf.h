#pragma once

#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane::test {

// A word that the page shows in ink (drawn as outlines, so it is not text) while the page's text
// holds `text` at its place, written invisibly; an empty `text` leaves the word out of the text.
struct DrawnWord {
    QString ink;
    QString text;
};

// Where the lines of a typed PDF stand, in the writer's device units.
struct TypedPdfLayout {
    int resolution = 72;  // dots per inch; at 72 a unit is one point
    int pointSize = 14;
    int left = 60;
    int firstBaseline = 80;
    int lineStep = 28;
    QString family = QStringLiteral("DejaVu Sans");
    // Where the pieces of a line between tabs start, as in a table; the first piece starts at
    // `left` when there are none.
    std::vector<int> columns{};
    // Each is drawn in place of its first occurrence in the document.
    std::vector<DrawnWord> drawnWords{};
};

// A PDF typed with the platform's painter, as a client's list would come: one page per entry,
// each a list of text lines.
QByteArray typedPdf(const std::vector<QStringList>& pages, const TypedPdfLayout& layout = {});

}  // namespace korvane::test
