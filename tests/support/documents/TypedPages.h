#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "tests/support/documents/TypedPdf.h"

namespace korvane::test {

// One typed page as clients send them, with the date rule's names it holds, in text order.
struct TypedPage {
    const char* layoutName;
    QStringList lines;
    TypedPdfLayout layout;
    QStringList names;
};

// Pages in the layouts clients use: a numbered list, a table with page and memo columns,
// Japanese headings with full-width punctuation, names with extensions, two columns and a mail
// printed to PDF. Their memos, dates, times, pages and phone numbers hold no name.
std::vector<TypedPage> typedPages();

}  // namespace korvane::test
