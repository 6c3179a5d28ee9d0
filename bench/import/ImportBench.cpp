// What importing PDFs costs next to what it cannot avoid. Imports a 150-page PDF of typed lists
// and a 20-page scan of the same pages (each page one 200 dpi image) and prints the time per
// page; then the floor, each page rendered as the import renders it plus one sparse-text pass of
// the engine over it; then the scanned PDF's ratio (import / floor), and last `ratio: X` for the
// typed PDF, both in processor time. The typed PDF is also imported through the pool of reader
// processes, as the application imports it, which prints the machine's cores, the readers'
// count, `parallel speedup: X` (the import in this process divided by the pool's, in wall-clock
// time), the peak memory of this process and of the largest reader, and `wall over floor: X`:
// the pool's wall time divided by the floor a page times the pages over the readers, the floor
// measured in as many processes side by side as there are readers (each its share of the
// pages), so that what the machine loses to running them together is not charged to the pool;
// the best of three turns of each.
// Recognition runs on one thread, in this process as in the readers.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>
#include <random>

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/recognition/ListImages.h"
#include "import/ImportItems.h"
#include "import/PdfFile.h"
#include "import/PdfPages.h"
#include "import/reader/ReaderImport.h"
#include "import/recognition/RecognitionThreads.h"
#include "import/recognition/TesseractRecognizer.h"
#include "platform/MachineCapacity.h"
#include "tests/support/documents/TypedPdf.h"

using namespace korvane;

namespace {

constexpr int typedPages = 150;
constexpr int scannedPages = 20;
constexpr int linesPerPage = 30;
constexpr double scanDpi = 200;
constexpr int sideBySideRounds = 3;

QByteArray typedPdf() {
    std::mt19937 random(42);
    std::vector<QStringList> pages;
    for (int page = 0; page < typedPages; ++page) {
        pages.push_back(bench::generateList(NameProfile::date, false, linesPerPage, random).lines);
    }
    return test::typedPdf(pages, {.pointSize = 12, .firstBaseline = 70, .lineStep = 24});
}

QByteArray scannedPdf(const QByteArray& typed) {
    QBuffer source;
    source.setData(typed);
    source.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&source);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < scannedPages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        const QSizeF points = document.pagePointSize(page);
        const QSize pixels((points * scanDpi / 72).toSize());
        QImage scan(pixels, QImage::Format_RGB32);
        scan.fill(Qt::white);
        QPainter onScan(&scan);
        onScan.drawImage(0, 0, document.render(page, pixels));
        onScan.end();
        painter.drawImage(QRectF(QPointF(0, 0), writer.pageLayout().fullRectPoints().size()),
                          scan.convertToFormat(QImage::Format_Grayscale8));
    }
    painter.end();
    return bytes;
}

// Wall-clock and processor seconds; the ratios use processor time, which other work on a busy
// machine disturbs far less.
struct Cost {
    double wall = 0;
    double processor = 0;
};

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

template <typename Work>
Cost measure(int pages, Work&& work) {
    QElapsedTimer timer;
    const double start = processorSeconds();
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e9 / pages, (processorSeconds() - start) / pages};
}

// Per page, importing the PDF as the application does.
Cost importCost(const QString& path, int pages) {
    return measure(pages, [&] {
        const ImportResult result =
            ImportService::importItems({QUrl::fromLocalFile(path)}, NamingRule{}, false);
        std::printf("  %lld names, %lld notices\n", static_cast<long long>(result.entries.size()),
                    static_cast<long long>(result.sources.front().notices.size()));
    });
}

// Processor seconds of the children this process has waited for.
double childrenProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Per page, importing the PDF through the pool of reader processes; the processor time is that
// of the readers, which have been waited for when the import returns.
Cost pooledCost(const QString& path, int pages, int readers) {
    ImportService::ReaderSettings settings;
    settings.readerPath = QStringLiteral(KORVANE_READER_PATH);
    settings.readers = readers;
    const double readersBefore = childrenProcessorSeconds();
    Cost cost = measure(pages, [&] {
        const ImportResult result = ImportService::importItemsInReaders(
            {QUrl::fromLocalFile(path)}, NamingRule{}, false, settings);
        std::printf("  %lld names, %lld notices\n", static_cast<long long>(result.entries.size()),
                    static_cast<long long>(result.sources.front().notices.size()));
    });
    cost.processor = (childrenProcessorSeconds() - readersBefore) / pages;
    return cost;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The highest peak resident size of this process's children while `work` runs, sampled every
// 50 ms. A child's own rusage would also count the parent's pages it held between fork and exec.
template <typename Work>
double largestChildPeakMegabytes(Work&& work) {
    std::atomic<bool> done{false};
    std::atomic<long long> largest{0};
    std::thread sampler([&] {
        while (!done) {
            for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile status(QStringLiteral("/proc/%1/status").arg(entry));
                if (!status.open(QIODevice::ReadOnly)) {
                    continue;
                }
                long long parent = -1;
                long long peak = 0;
                for (const QByteArray& line : status.readAll().split('\n')) {
                    if (line.startsWith("PPid:")) {
                        parent = line.simplified().split(' ').value(1).toLongLong();
                    } else if (line.startsWith("VmHWM:")) {
                        peak = line.simplified().split(' ').value(1).toLongLong();
                    }
                }
                if (parent == getpid() && peak > largest) {
                    largest = peak;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    work();
    done = true;
    sampler.join();
    return static_cast<double>(largest) / 1024.0;
}

// Per page, rendering pages as the import does and one sparse-text pass on each, from `first`
// for `count` pages (all of them when `count` is negative).
Cost floorCost(const QByteArray& bytes, int first = 0, int count = -1) {
    const PdfFile file(bytes);
    const int end = count < 0 ? file.pageCount() : first + count;
    return measure(end - first, [&] {
        TextRecognizer& recognizer = threadTextRecognizer();
        for (int index = first; index < end; ++index) {
            const double size = ImportService::pageRenderSize(PdfPage{file, index});
            benchmark::DoNotOptimize(recognizer.recognize(file.renderPage(index, size)));
        }
    });
}

constexpr char floorWorkerOption[] = "--floor-worker";

// One of the floor processes: reads its share of the PDF's pages once it is told to start, and
// prints its wall-clock and processor seconds a page.
int runFloorWorker(const QString& path, int first, int count) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QByteArray bytes = file.readAll();
    threadTextRecognizer();
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (std::fgets(go, sizeof go, stdin) == nullptr) {
        return 1;
    }
    const Cost cost = floorCost(bytes, first, count);
    std::printf("%.6f %.6f\n", cost.wall, cost.processor);
    return 0;
}

// The floor a page with `processes` floor processes running side by side, each over its share
// of the pages, all started together once each has loaded its engine.
Cost sideBySideFloorCost(const QString& path, int pages, int processes) {
    std::vector<std::unique_ptr<QProcess>> workers;
    std::vector<int> shares;
    for (int worker = 0; worker < processes; ++worker) {
        const int first = pages * worker / processes;
        shares.push_back(pages * (worker + 1) / processes - first);
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(floorWorkerOption), path, QString::number(first),
                        QString::number(shares.back())});
        workers.push_back(std::move(process));
    }
    for (const auto& worker : workers) {
        while (!worker->canReadLine() && worker->waitForReadyRead(-1)) {
        }
        worker->readLine();
    }
    for (const auto& worker : workers) {
        worker->write("go\n");
    }
    Cost total;
    for (std::size_t worker = 0; worker < workers.size(); ++worker) {
        workers[worker]->waitForFinished(-1);
        const QList<QByteArray> fields = workers[worker]->readAll().trimmed().split(' ');
        if (workers[worker]->exitCode() != 0 || fields.size() != 2) {
            std::fprintf(stderr, "a floor process failed\n");
            std::exit(1);
        }
        total.wall += fields.at(0).toDouble() * shares[worker];
        total.processor += fields.at(1).toDouble() * shares[worker];
    }
    return {total.wall / pages, total.processor / pages};
}

void report(const char* what, const Cost& cost) {
    std::printf("  %s %.3f s per page (processor %.3f s)\n", what, cost.wall, cost.processor);
}

void BM_RenderTypedPage(benchmark::State& state) {
    static const QByteArray bytes = typedPdf();
    const PdfFile file(bytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.renderPage(0, ImportService::pdfRenderSize));
    }
}
BENCHMARK(BM_RenderTypedPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    restartWithOneRecognitionThread(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], floorWorkerOption) == 0) {
        return runFloorWorker(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                              std::atoi(argv[4]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    QTemporaryDir folder;
    const QByteArray typed = typedPdf();
    const QByteArray scanned = scannedPdf(typed);
    const QString typedPath = QDir(folder.path()).filePath("typed.pdf");
    const QString scannedPath = QDir(folder.path()).filePath("scanned.pdf");
    for (const auto& [path, bytes] :
         {std::pair{typedPath, typed}, std::pair{scannedPath, scanned}}) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // Floor first, then import, for each PDF: warm caches favour neither side.
    threadTextRecognizer();
    std::printf("typed PDF, %d pages:\n", typedPages);
    const Cost typedFloor = floorCost(typed);
    const Cost typedImport = importCost(typedPath, typedPages);
    report("import:", typedImport);
    report("floor: ", typedFloor);
    std::printf("scanned PDF, %d pages at %.0f dpi:\n", scannedPages, scanDpi);
    const Cost scannedFloor = floorCost(scanned);
    const Cost scannedImport = importCost(scannedPath, scannedPages);
    report("import:", scannedImport);
    report("floor: ", scannedFloor);
    std::printf("scanned ratio: %.2f (wall clock %.2f)\n",
                scannedImport.processor / scannedFloor.processor,
                scannedImport.wall / scannedFloor.wall);
    std::printf("typed ratio, wall clock: %.2f\n", typedImport.wall / typedFloor.wall);
    const int readers = ImportService::readerCountForThisMachine();
    // Side by side, other work on the machine weighs on the wall-clock time: the floor and the
    // pool take turns, and the quickest of each counts.
    Cost sideBySideFloor;
    Cost typedPooled;
    double largestReader = 0;
    for (int round = 1; round <= sideBySideRounds; ++round) {
        std::printf(
            "typed PDF, round %d of %d: floor in %d processes side by side, then through %d reader processes:\n",
            round, sideBySideRounds, readers, readers);
        const Cost floor = sideBySideFloorCost(typedPath, typedPages, readers);
        report("floor: ", floor);
        Cost pooled;
        largestReader = std::max(largestReader, largestChildPeakMegabytes([&] {
                                     pooled = pooledCost(typedPath, typedPages, readers);
                                 }));
        report("pooled:", pooled);
        if (round == 1 || floor.wall < sideBySideFloor.wall) {
            sideBySideFloor = floor;
        }
        if (round == 1 || pooled.wall < typedPooled.wall) {
            typedPooled = pooled;
        }
    }
    std::printf("cores: %u logical, %d physical\n", std::thread::hardware_concurrency(),
                physicalCores(thisMachineCapacity()));
    std::printf("readers: %d\n", readers);
    std::printf("peak memory: %.0f MB this process, %.0f MB the largest reader\n", peakMegabytes(),
                largestReader);
    std::printf("parallel speedup: %.2f\n", typedImport.wall / typedPooled.wall);
    // The pool's wall time over the floor's a page × pages / readers; per page on both sides.
    std::printf("wall over floor: %.2f\n", typedPooled.wall * readers / sideBySideFloor.wall);
    std::printf("ratio: %.2f\n", typedImport.processor / typedFloor.processor);
    return 0;
}
