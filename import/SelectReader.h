#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/TextRecord.h"

namespace korvane {

// What the reading of one PDF or list image gave: its records, and the page notices of a PDF.
struct SourceReading {
    QList<TextRecord> records;
    QStringList notices;
    bool operator==(const SourceReading&) const = default;
};

// Reads the files of one import that need decoding (PDFs and list images), each keyed by the
// position its source takes in the result. A reading may still be going on while later items
// are read; whatever happens, the failure reported is the first in item and page order, exactly
// as reading one item after the other would report it.
class SelectReader {
public:
    virtual ~SelectReader() = default;
    virtual void startPdf(qsizetype position, const QByteArray& bytes, const QString& fileName) = 0;
    virtual void startImage(qsizetype position, const QByteArray& bytes,
                            const QString& fileName) = 0;
    // Between items: lets what was started go on, and throws a failure of it once no earlier
    // reading can fail first.
    virtual void advance() {}
    // Waits for everything started and gives the readings; throws the first failure.
    virtual QHash<qsizetype, SourceReading> finish() = 0;
};

}  // namespace korvane
