#pragma once

#include <vector>

#include <QStringList>

#include "import/PdfFile.h"
#include "import/recognition/Cancellation.h"
#include "import/recognition/TextRecognizer.h"
#include "records/NamingRule.h"
#include "records/TextRecord.h"

namespace korvane {

// One page of an open PDF.
struct PdfPage {
    const PdfFile& file;
    int index;  // zero-based
};

struct PdfPageReading {
    QList<TextRecord> records;
    QStringList notices;  // none or one
};

namespace ImportService {

inline constexpr double pdfRenderSize = 3200;

// The edge of the square a page is rendered into: 3,200, or the resolution of the one image
// that is the whole page. Throws AppFailure for a page with an image too large or too many
// image objects.
double pageRenderSize(const PdfPage& page);

// The notice of a page (one-based) whose two readings name different photos.
QString pageNotice(qint64 pageNumber);

// The page's own text lines, then what only recognition saw (or, when the text holds no name,
// every recognised line), and a notice when the two readings name different photos.
PdfPageReading readPDFPage(const PdfPage& page, int index, const NamingRule& rule,
                           TextRecognizer& recognizer, const CancellationCheck& isCancelled = {});

}  // namespace ImportService

}  // namespace korvane
