#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "editors/CaptureSnapshot.h"
#include "records/PhotoList.h"

namespace korvane::test {

// ---- Selection plans

// The names of a list and the photos an editor shows for them.
struct PlanSession {
    QStringList names;
    QList<CaptureVariant> photos;  // with the image paths the plan sheet shows
};

// Five names: the first on one photo, the second on three photos of that name in other folders
// (one hidden by a filter), the third on two variants of one image, the fourth only on a hidden
// photo, the fifth on none.
PlanSession mixedPlanSession();
// The same without the hidden and the missing name, so every name can be given a photo.
PlanSession choosablePlanSession();
// What the editor shows of the session: document "Tanaka Wedding", collection "Capture".
CaptureSnapshot snapshotOf(const PlanSession& session);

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
