#pragma once

#include <memory>

#include "import/PdfFile.h"
#include "import/reader/ReaderProtocol.h"
#include "import/reader/SealedFile.h"

// What a preview reader does with a PDF: measure its pages, and render one at a width.
namespace korvane::reader {

// The most a preview page may measure in pixels. The parent checks each answer against them
// before it wraps the pixels, and the reader renders within them.
inline constexpr int largestPreviewWidth = 8192;
inline constexpr int largestPreviewHeight = 16384;
inline constexpr qint64 largestPreviewPixels = qint64{32} * 1024 * 1024;

// Every page's size, after the checks of a PDF the import could not read at all. Throws what
// those checks throw.
PageSizes previewPageSizes(const PdfFile& pdf);

struct RenderedPage {
    PageImage image;
    std::unique_ptr<SealedFile> pixels;
};

// The page at `index`, `pixelWidth` pixels wide or narrower where the limits ask it, on white.
// The page first passes the import's checks of its images and drawing; their failures are
// thrown.
RenderedPage renderPreviewPage(const PdfFile& pdf, int index, int pixelWidth);

}  // namespace korvane::reader
