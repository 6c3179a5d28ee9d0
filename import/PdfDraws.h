#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include "import/RasterImages.h"

namespace korvane {

// The decoded content a page may hold, over the page and every form it draws, each time drawn.
inline constexpr long long pdfContentBudget = 32LL * 1024 * 1024;

// Walks what a page draws, as the renderer would: every time a form is drawn, and every time a
// paint fills or strokes with a tiling pattern (whose cell is drawn again for each paint), it
// counts 1 plus the entries of its image-object dictionary against the page's entry budget, and
// its decoded content counts again against the content budget. Names resolve in the resources of
// the drawing stream, a form or pattern without resources of its own using its parent's. Content
// is decoded in pieces and never past the budget, so a form that draws itself, a pattern that
// paints with itself, or a stream that inflates to gigabytes, ends the walk at once. Sets
// `images.unsafe` when a budget is passed.
void countPageDraws(QPDFObjectHandle page, QPDFObjectHandle resources, RasterImages& images,
                    int entryBudget);

}  // namespace korvane
