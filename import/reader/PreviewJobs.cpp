#include "import/reader/PreviewJobs.h"

#include <algorithm>
#include <cmath>

#include "import/PdfPages.h"
#include "import/SelectReading.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane::reader {

namespace {

[[noreturn]] void failPage(int index) {
    throw AppFailure(localized("PDFの{0}ページ目を開けません。", index + 1));
}

// The scale from points to pixels that gives the page the width asked, or less where its
// height or area would pass the limits. The renderer rounds each side to whole pixels, up by
// half a pixel at most, so the area is kept within the limit with that rounding.
double previewScale(QSizeF points, int pixelWidth) {
    double scale = std::min(pixelWidth, largestPreviewWidth) / points.width();
    scale = std::min(scale, largestPreviewHeight / points.height());
    const double w = points.width();
    const double h = points.height();
    const auto limit = static_cast<double>(largestPreviewPixels);
    if ((w * scale + 0.5) * (h * scale + 0.5) > limit) {
        // The root of (w s + 1/2)(h s + 1/2) = limit, a hair below it against rounding error.
        const double half = (w + h) / 2;
        const double root =
            (-half + std::sqrt(half * half - 4 * w * h * (0.25 - limit))) / (2 * w * h);
        scale = std::min(scale, root * (1 - 1e-9));
    }
    return scale;
}

}  // namespace

PageSizes previewPageSizes(const PdfFile& pdf) {
    ImportService::checkPdfCanBeRead(pdf);
    PageSizes sizes;
    for (int index = 0; index < pdf.pageCount(); ++index) {
        const QSizeF size = pdf.pageSize(index);
        if (!(size.width() > 0) || !(size.height() > 0)) {
            failPage(index);
        }
        sizes.sizes.append(size);
    }
    return sizes;
}

RenderedPage renderPreviewPage(const PdfFile& pdf, int index, int pixelWidth) {
    ImportService::checkPdfCanBeRead(pdf);
    if (!pdf.hasPage(index) || pixelWidth < 1) {
        failPage(index);
    }
    // The same refusals as the import's, before the renderer touches the page.
    ImportService::pageRenderSize(PdfPage{pdf, index});
    const QSizeF points = pdf.pageSize(index);
    const double scale = previewScale(points, pixelWidth);
    const double edge = std::max(points.width(), points.height()) * scale;
    QImage page = pdf.renderPage(index, edge);
    if (page.isNull()) {
        failPage(index);
    }
    page = page.convertToFormat(QImage::Format_RGB32);
    RenderedPage rendered;
    rendered.image = PageImage{index, page.width(), page.height(),
                               static_cast<std::int32_t>(page.bytesPerLine())};
    rendered.pixels = std::make_unique<SealedFile>(QByteArray::fromRawData(
        reinterpret_cast<const char*>(page.constBits()), page.sizeInBytes()));
    return rendered;
}

}  // namespace korvane::reader
