#include "import/reader/ReaderImport.h"

#include <algorithm>
#include <set>
#include <utility>

#include <sched.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include "import/reader/PooledReader.h"
#include "records/Localization.h"

namespace korvane::ImportService {

namespace {

constexpr int mostReaders = 8;
constexpr qint64 bytesPerReader = qint64{2} * 1024 * 1024 * 1024;

QByteArray firstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readLine(256).trimmed();
}

QString interfaceLanguageCode() {
    return resolvedLanguageCode(QLocale::system().uiLanguages(), storedLanguage());
}

}  // namespace

qint64 availableMemoryBytes() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Files under /proc have no size, so they are read to their end rather than to it.
    for (const QByteArray& line : meminfo.readAll().split('\n')) {
        if (line.startsWith("MemAvailable:")) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            return fields.size() >= 2 ? fields.at(1).toLongLong() * 1024 : 0;
        }
    }
    return 0;
}

// Cores, not their hardware threads, among the processors this process may run on.
int physicalCoreCount() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
    }
    std::set<std::pair<QByteArray, QByteArray>> cores;
    int logical = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) {
            continue;
        }
        ++logical;
        const QString topology = QStringLiteral("/sys/devices/system/cpu/cpu%1/topology/").arg(cpu);
        const QByteArray package = firstLine(topology + QStringLiteral("physical_package_id"));
        const QByteArray core = firstLine(topology + QStringLiteral("core_id"));
        cores.emplace(package, core.isEmpty() ? QByteArray::number(cpu) : core);
    }
    return std::max(1, std::min(logical, static_cast<int>(cores.size())));
}

int readerCountForThisMachine() {
    const int byMemory =
        static_cast<int>(std::max<qint64>(1, availableMemoryBytes() / bytesPerReader));
    return std::max(1, std::min({physicalCoreCount(), mostReaders, byMemory}));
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

std::function<ImportResult(const QList<QUrl>&, const NamingRule&, bool)> makeReaderImportRunner() {
    ReaderSettings settings;
    settings.readerPath = applicationReaderPath();
    return [settings](const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames) {
        return importItemsInReaders(items, rule, jpegFilesAsNames, settings);
    };
}

}  // namespace korvane::ImportService
