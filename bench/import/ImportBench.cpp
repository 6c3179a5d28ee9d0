// What importing PDFs costs next to what it cannot avoid. Imports a 150-page PDF of typed lists
// and a 20-page scan of the same pages (each page one 200 dpi image) and prints the time per
// page; then the floor, each page rendered as the import renders it plus one sparse-text pass of
// the engine over it; then the scanned PDF's ratio (import / floor), and last `ratio: X` for the
// typed PDF.

#include <cstdio>
#include <random>

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "bench/recognition/ListImages.h"
#include "import/ImportItems.h"
#include "import/PdfFile.h"
#include "import/PdfPages.h"
#include "import/TesseractRecognizer.h"

using namespace korvane;

namespace {

constexpr int typedPages = 150;
constexpr int scannedPages = 20;
constexpr int linesPerPage = 30;
constexpr double scanDpi = 200;

QByteArray typedPdf() {
    std::mt19937 random(42);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (int page = 0; page < typedPages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        const bench::GeneratedList list =
            bench::generateList(NameProfile::date, false, linesPerPage, random);
        for (int line = 0; line < list.lines.size(); ++line) {
            painter.drawText(60, 70 + line * 24, list.lines[line]);
        }
    }
    painter.end();
    return bytes;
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

// Seconds per page of importing the PDF as the application does.
double importSeconds(const QString& path, int pages) {
    QElapsedTimer timer;
    timer.start();
    const ImportResult result =
        ImportService::importItems({QUrl::fromLocalFile(path)}, NamingRule{}, false);
    const double seconds = timer.nsecsElapsed() / 1e9 / pages;
    std::printf("  %lld names, %lld notices\n", static_cast<long long>(result.entries.size()),
                static_cast<long long>(result.sources.front().notices.size()));
    return seconds;
}

// Seconds per page of rendering each page as the import does and one sparse-text pass on it.
double floorSeconds(const QByteArray& bytes) {
    QElapsedTimer timer;
    timer.start();
    const PdfFile file(bytes);
    TextRecognizer& recognizer = threadTextRecognizer();
    for (int index = 0; index < file.pageCount(); ++index) {
        const double size = ImportService::pageRenderSize(PdfPage{file, index});
        benchmark::DoNotOptimize(recognizer.recognize(file.renderPage(index, size)));
    }
    return timer.nsecsElapsed() / 1e9 / file.pageCount();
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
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
    std::printf("typed PDF, %d pages:\n", typedPages);
    const double typedImport = importSeconds(typedPath, typedPages);
    std::printf("  import: %.3f s per page\n", typedImport);
    const double typedFloor = floorSeconds(typed);
    std::printf("  floor:  %.3f s per page\n", typedFloor);
    std::printf("scanned PDF, %d pages at %.0f dpi:\n", scannedPages, scanDpi);
    const double scannedImport = importSeconds(scannedPath, scannedPages);
    std::printf("  import: %.3f s per page\n", scannedImport);
    const double scannedFloor = floorSeconds(scanned);
    std::printf("  floor:  %.3f s per page\n", scannedFloor);
    std::printf("scanned ratio: %.2f\n", scannedImport / scannedFloor);
    std::printf("ratio: %.2f\n", typedImport / typedFloor);
    return 0;
}
