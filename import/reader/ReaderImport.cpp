/*
 * Runs an import whose files are read by separate reader processes, for one call or as a stored
 * runner. The runner calls `importItemsInReaders`, which builds a pool for that call and hands it
 * to `importItems`; the language is resolved here because the readers' own environment carries no
 * locale.
 */
#include "import/reader/ReaderImport.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLocale>

#include "import/reader/PooledReader.h"
#include "platform/MachineCapacity.h"
#include "records/Localization.h"

namespace korvane::ImportService {

namespace {

QString interfaceLanguageCode() {
    return resolvedLanguageCode(QLocale::system().uiLanguages(), storedLanguage());
}

}  // namespace

int readerCountFor(const MachineCapacity& capacity) {
    // Memory sets the count, bounded by the cores: room for six data limits on four cores gives 4,
    // and room for less than one still gives 1. `std::clamp` needs a core count of at least 1.
    const qint64 byMemory = usableMemory(capacity) / readerDataLimit;
    return static_cast<int>(std::clamp<qint64>(byMemory, 1, physicalCores(capacity)));
}

int readerCountForThisMachine() {
    return readerCountFor(thisMachineCapacity());
}

ImportResult importItemsInReaders(const QList<QUrl>& items, const NamingRule& rule,
                                  bool jpegFilesAsNames, const ReaderSettings& settings,
                                  const CancellationCheck& isCancelled) {
    // The readers die with the thread that starts them, so they live inside this call.
    reader::PooledReader pool(settings, rule, interfaceLanguageCode(), isCancelled);
    return importItems(items, rule, jpegFilesAsNames, pool, isCancelled);
}

QString applicationReaderPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/korvane-reader");
}

std::function<ImportResult(const QList<QUrl>&, const NamingRule&, bool)> makeReaderImportRunner(
    const ReaderSettings& settings, CancellationCheck isCancelled) {
    return [settings, isCancelled = std::move(isCancelled)](
               const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames) {
        return importItemsInReaders(items, rule, jpegFilesAsNames, settings, isCancelled);
    };
}

}  // namespace korvane::ImportService
