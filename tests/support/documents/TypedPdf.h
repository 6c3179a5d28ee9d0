#pragma once

#include <vector>

#include <QByteArray>
#include <QStringList>

namespace korvane::test {

// Where the lines of a typed PDF stand, in the writer's device units.
struct TypedPdfLayout {
    int resolution = 72;  // dots per inch; at 72 a unit is one point
    int pointSize = 14;
    int left = 60;
    int firstBaseline = 80;
    int lineStep = 28;
};

// A PDF typed with the platform's painter in a Latin font, as a client's list would come: one
// page per entry, each a list of text lines.
QByteArray typedPdf(const std::vector<QStringList>& pages, const TypedPdfLayout& layout = {});

}  // namespace korvane::test
