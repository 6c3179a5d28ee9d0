#pragma once

#include <functional>

#include <QList>
#include <QUrl>

#include "import/ImportItems.h"
#include "import/reader/ReaderSettings.h"
#include "import/recognition/Cancellation.h"
#include "records/NamingRule.h"

namespace korvane::ImportService {

// `importItems` with every PDF and list image read in reader processes, side by side, each
// within its memory limit and deadlines. The result, and the failure reported, are those of the
// import in this process. A reader that dies, passes a deadline or answers garbage ends the
// import with a message naming the file. `isCancelled` is asked at least every 100 ms; the
// readers are then killed and TaskCancelled is thrown.
ImportResult importItemsInReaders(const QList<QUrl>& items, const NamingRule& rule,
                                  bool jpegFilesAsNames, const ReaderSettings& settings,
                                  const CancellationCheck& isCancelled = {});

// The reader beside the running application's executable.
QString applicationReaderPath();

// The application's import: readers as `settings` says, that every import kills, ending with
// TaskCancelled, once `isCancelled` answers true.
std::function<ImportResult(const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames)>
makeReaderImportRunner(const ReaderSettings& settings, CancellationCheck isCancelled);

}  // namespace korvane::ImportService
