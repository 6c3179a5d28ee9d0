#pragma once

#include <random>

#include <QImage>
#include <QString>
#include <QStringList>

#include "records/NamingRule.h"

namespace korvane::bench {

// One generated list: its lines, and the names a perfect reader finds in them, in order.
struct GeneratedList {
    QStringList lines;
    QStringList names;
};

// A list of photo names of the rule's profile (date or camera), one or two names a line, some
// lines with words around the names; with Japanese words around them when `japanese` is set.
GeneratedList generateList(NameProfile profile, bool japanese, int lineCount, std::mt19937& random);

struct ListLook {
    QString family;       // the font
    int textHeight = 20;  // pixels
    bool dark = false;    // light text on a dark background
};

// The list typed onto an image of its own size, as a screenshot would show it.
QImage renderList(const QStringList& lines, const ListLook& look);

// The image turned by `degrees` (the corners filled with its background) and passed through
// JPEG at the given quality, as a photographed or re-saved list looks.
QByteArray degraded(const QImage& image, double degrees, int quality);
QByteArray png(const QImage& image);

}  // namespace korvane::bench
