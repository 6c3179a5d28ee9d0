#pragma once

#include <QByteArray>

// Small files made the way a hostile client would make them, each under 2 MB, each of which
// once hung the import or took gigabytes.
namespace korvane::test {

// A page tree that lists itself as its own kid.
QByteArray selfListingPageTree();
// Two page-tree nodes, each the other's kid.
QByteArray pageTreeLoop();
// A page drawing a form whose content draws the form itself twice.
QByteArray selfDrawingForm();
// A chain of `depth` forms, each drawing the next twice.
QByteArray formChain(int depth);
// A page drawing one small form `times` times.
QByteArray formDrawnTimes(int times);
// A page whose Flate content decodes to `bytes` bytes of path operators.
QByteArray flateContent(long long bytes);
// A page filled with a tiling pattern whose cell paints with the pattern itself, twice.
QByteArray selfPaintingPattern();

// How a page carries a JPEG 2000 image whose dictionary says 100 x 100.
enum class JpxForm {
    jp2Boxes,    // a JP2 file, the image's only filter JPXDecode
    codestream,  // a raw codestream
    flateFirst,  // a JP2 file compressed with Flate before JPXDecode
    softMask,    // the soft mask of an honest 100 x 100 image carries the codestream
    inPattern,   // a JP2 file drawn by the cell of the tiling pattern the page fills with
};
// A page of that image, its codestream `side` x `side`: honest at 100, lying at 20000.
QByteArray jpxImagePdf(JpxForm form, quint32 side);

}  // namespace korvane::test
