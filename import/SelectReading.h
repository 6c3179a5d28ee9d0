#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "import/PdfPages.h"
#include "import/recognition/Cancellation.h"
#include "import/recognition/TextRecognizer.h"
#include "records/NamingRule.h"
#include "records/TextRecord.h"

// The reading of the files that need decoding, the same whether it runs in the import's own
// process or in a reader process.
namespace korvane::ImportService {

inline constexpr int maximumPdfPages = 150;

// Throws the failure of a PDF that cannot be read at all: one that does not open, is locked or
// has no page, or has more than 150 pages.
void checkPdfCanBeRead(const PdfFile& file);

// One page of an open PDF: the failure of a page that cannot be taken, or its reading.
PdfPageReading readPdfPageAt(const PdfFile& file, int index, const NamingRule& rule,
                             TextRecognizer& recognizer, const CancellationCheck& isCancelled);

// The recognised lines of a list image, all on page 1.
QList<TextRecord> readListImage(const QByteArray& bytes, const NamingRule& rule,
                                TextRecognizer& recognizer, const CancellationCheck& isCancelled);

}  // namespace korvane::ImportService
