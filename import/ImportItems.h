#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include "import/SelectReader.h"
#include "import/recognition/Cancellation.h"
#include "import/recognition/TextRecognizer.h"
#include "records/NameEntry.h"
#include "records/NamingRule.h"
#include "records/SelectionSource.h"

namespace korvane {

// The bytes of a file that was read, to be stored beside the list, with its
// extension exactly as its name has it (not lower-cased; empty when the name
// has none).
struct ImportAttachment {
    QByteArray bytes;
    QString fileExtension;
    bool operator==(const ImportAttachment&) const = default;
};

// What one import returns; never stored.
struct ImportResult {
    QList<SelectionSource> sources;
    QList<NameEntry> entries;
    QHash<QUuid, ImportAttachment> attachments;  // by source id
};

// Exact text equality with any member of a fixed list.
bool arrayContainsString(const QString& text, const QStringList& list);

namespace ImportService {

inline constexpr int maximumItems = 30;
inline constexpr qint64 textFileLimit = 8000000;
inline constexpr qint64 otherFileLimit = 150000000;
inline constexpr qint64 totalBytesLimit = 350000000;
inline constexpr int maximumJpegNames = 100000;

// "jpg" and "jpeg".
const QSet<QString>& jpegExtensions();

// Reads every item (PDF files, list images, text files, JPEG files, folders of
// JPEG files) within its limits into sources with their records and notices,
// and extracts the names of each source under the rule. All or nothing: the
// first failure of any item is thrown (AppFailure, the system's error, or
// TaskCancelled) and nothing is returned. `jpegFilesAsNames` is set for dropped
// items: JPEG files then give their names instead of being read as list images.
// `recognizer` is the text recognition to use; by default the calling thread's
// engine.
ImportResult importItems(const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames,
                         const CancellationCheck& isCancelled = {},
                         TextRecognizer* recognizer = nullptr);

// The same with the PDFs and list images read by `reader`, which may read them side by side;
// the result and the failure reported are the same as reading them one after the other.
ImportResult importItems(const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames,
                         SelectReader& reader, const CancellationCheck& isCancelled = {});

}  // namespace ImportService

}  // namespace korvane
