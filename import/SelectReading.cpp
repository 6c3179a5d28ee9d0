#include "import/SelectReading.h"

#include "files/ImageLoading.h"
#include "import/recognition/TextRecognition.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane::ImportService {

void checkPdfCanBeRead(const PdfFile& file) {
    if (file.state() != PdfFile::State::open || file.pageCount() < 1) {
        throw AppFailure(localized("PDFを開けません。パスワードのないPDFを指定してください。"));
    }
    if (file.pageCount() > maximumPdfPages) {
        throw AppFailure(localized("PDFは150ページ以内で指定してください。"));
    }
}

PdfPageReading readPdfPageAt(const PdfFile& file, int index, const NamingRule& rule,
                             TextRecognizer& recognizer, const CancellationCheck& isCancelled) {
    if (!file.hasPage(index)) {
        throw AppFailure(localized("PDFの{0}ページ目を開けません。", index + 1));
    }
    // Each page's rendering lives only inside this call.
    return readPDFPage(PdfPage{file, index}, index, rule, recognizer, isCancelled);
}

QList<TextRecord> readListImage(const QByteArray& bytes, const NamingRule& rule,
                                TextRecognizer& recognizer, const CancellationCheck& isCancelled) {
    const QImage image = loadImage(bytes);
    return recognizeText(image, 1, rule, recognizer, isCancelled);
}

}  // namespace korvane::ImportService
