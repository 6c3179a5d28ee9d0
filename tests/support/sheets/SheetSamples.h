#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "records/PhotoList.h"
#include "tests/support/workspace/StoreHarness.h"

namespace korvane::test {

// ---- Selection plans

// Puts five names into the active list and opens a Capture One session where the first has one
// photo, the second three photos of that name in other folders (one hidden by a filter), the
// third two variants of one image, the fourth only a hidden photo and the fifth none. Then runs
// the store's own preparation, so `capturePlan` holds what the plan sheet is shown for.
void publishMixedPlan(StoreHarness& harness);
// The same without the hidden and the missing name, so every name can be given a photo.
void publishChoosablePlan(StoreHarness& harness);

// ---- Catalogue

// Lists with full-width and half-width titles and clients, archived ones among them, each used
// at its own time before the clock's present. The first is the active one.
QList<PhotoList> catalogueLists(const QDateTime& now);
// `count` lists with varied titles and clients, for the search benchmark.
QList<PhotoList> manyLists(qsizetype count, const QDateTime& now);

// ---- Stored sources

struct SampleFile {
    QString label;
    QString kind;  // as an import records it: "pdf", "image", "text"
    QString extension;
    QByteArray bytes;
};

QByteArray samplePdf(int pages);
QByteArray sampleJpeg(int width, int height);
// "IMG_0001 写真" in Shift-JIS, which is no UTF-8.
QByteArray shiftJisText();
// Lines of photo names up to exactly `size` bytes.
QByteArray namesText(qint64 size);

// A PDF, JPEGs 400 and 3,000 pixels wide, a CSV, a Shift-JIS text and a 9,000,000-byte text.
QList<SampleFile> sampleSourceFiles();

// Stores the files in the store folder's "Sources" (as an import would, without reading them)
// and saves a database whose active list has one source per file, each with two names of its
// own, plus a pasted text without a stored file. Call before the store is made.
PhotoList saveSourcesList(const QString& storeRoot, const QList<SampleFile>& files);
// Saves a database made of these lists, the first active. Call before the store is made.
void saveLists(const QString& storeRoot, const QList<PhotoList>& lists);

}  // namespace korvane::test
