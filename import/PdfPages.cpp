#include "import/PdfPages.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "import/TextLines.h"
#include "import/recognition/TextRecognition.h"
#include "names/NameEngine.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane::ImportService {

namespace {

constexpr int singleImageMinimumWidth = 600;
constexpr int singleImageMinimumHeight = 400;
constexpr int largestSide = 20000;
constexpr double largestArea = 60000000.0;
constexpr double aspectTolerance = 0.02;

QSet<QString> nameKeys(const QString& text, const NamingRule& rule, bool ocr, bool lenient) {
    QSet<QString> keys;
    for (const ExtractedName& extracted : extractNames(text, rule, ocr, lenient)) {
        keys.insert(nameKey(extracted.name, rule.caseSensitive));
    }
    return keys;
}

}  // namespace

double pageRenderSize(const PdfPage& page) {
    const auto structure = page.file.scanPage(page.index);
    if (!structure) {
        return pdfRenderSize;
    }
    if (structure->images.unsafe) {
        throw AppFailure(localized(
            "PDF内の画像が大きすぎるか、ページの構造が複雑すぎます。サイズを小さくして取り込んでください。"));
    }
    if (!structure->ownXObjects) {
        return pdfRenderSize;
    }
    const auto& sizes = structure->images.sizes;
    if (!page.file.pageText(page.index).trimmed().isEmpty() || sizes.size() != 1) {
        return pdfRenderSize;
    }
    const double w = sizes.front().width();
    const double h = sizes.front().height();
    if (w < singleImageMinimumWidth || h < singleImageMinimumHeight || w > largestSide ||
        h > largestSide || w * h > largestArea || !structure->mediaBox) {
        return pdfRenderSize;
    }
    const double boxWidth = structure->mediaBox->width();
    const double boxHeight = structure->mediaBox->height();
    if (!std::isfinite(boxWidth) || !std::isfinite(boxHeight) || !(boxWidth > 0) ||
        !(boxHeight > 0)) {
        return pdfRenderSize;
    }
    if (std::abs(w / h - boxWidth / boxHeight) < aspectTolerance) {
        return std::min(std::max(w, h), pdfRenderSize);
    }
    return pdfRenderSize;
}

PdfPageReading readPDFPage(const PdfPage& page, int index, const NamingRule& rule,
                           TextRecognizer& recognizer, const CancellationCheck& isCancelled) {
    const double size = pageRenderSize(page);
    const qint64 pageNumber = index + 1;

    PdfPageReading reading;
    QSet<QString> pdfKeys;
    for (const QString& line : splitAtNewlines(page.file.pageText(page.index))) {
        TextRecord record;
        record.text = line;
        record.page = pageNumber;
        record.ocr = false;
        record.authoritative = false;
        reading.records.push_back(record);
        pdfKeys.unite(nameKeys(line, rule, false, false));
    }

    const QImage rendered = page.file.renderPage(page.index, size);
    const QList<TextRecord> recognised =
        recognizeText(rendered, pageNumber, rule, recognizer, isCancelled);

    if (pdfKeys.isEmpty()) {
        reading.records.append(recognised);
        return reading;
    }
    QSet<QString> ocrKeys;
    for (const TextRecord& line : recognised) {
        for (const ExtractedName& extracted : extractNames(line.text, rule, true, true)) {
            const QString key = nameKey(extracted.name, rule.caseSensitive);
            ocrKeys.insert(key);
            if (pdfKeys.contains(key)) {
                continue;
            }
            TextRecord added;
            added.text = extracted.name;
            added.page = pageNumber;
            added.ocr = true;
            added.authoritative = true;
            added.confidence = line.confidence;
            reading.records.push_back(added);
        }
    }
    if (!ocrKeys.isEmpty() && ocrKeys != pdfKeys) {
        reading.notices.append(pageNotice(pageNumber));
    }
    return reading;
}

QString pageNotice(qint64 pageNumber) {
    return localized(
        "{0}ページ目のPDF文字と画像の読み取りが一致しません。元のPDFで枚数・名前を確認してください。",
        pageNumber);
}

}  // namespace korvane::ImportService
