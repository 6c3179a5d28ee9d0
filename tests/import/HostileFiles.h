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

}  // namespace korvane::test
