#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include "import/RasterImages.h"

namespace korvane {

// Checks every image object a page can draw, before anything is decoded: the size its dictionary
// claims and, for JPEG 2000 data, the size its own codestream declares, soft masks included.
// Walks the image-object dictionary of the page's resources and of every form and tiling pattern
// reachable from them, counting each entry against `entryBudget`. The sizes of the acceptable
// images of the resources given first are collected when `collectSizes` is set. Sets
// `images.unsafe` when an image is out of bounds or the budget is passed.
void scanPageImages(QPDFObjectHandle resources, bool collectSizes, RasterImages& images,
                    int entryBudget);

}  // namespace korvane
