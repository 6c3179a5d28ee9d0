// What opening the sources sheet costs until its first preview is shown, on a list of 150 stored
// sources among them a 150-page PDF and two JPEGs of 10,000 x 6,000 pixels, against the floor
// of the same steps for that one file alone: read, decode, then scale (a JPEG) or render page 1
// at the view's width (the PDF). Measured with the PDF first and with a JPEG first. Prints
// "ratio: X" (the larger of the two over its floor) as its last line.

#include <algorithm>
#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QBuffer>
#include <QPdfDocument>
#include <QTemporaryDir>

#include "bench/support/RecordingReporter.h"
#include "files/BoundedFiles.h"
#include "files/ImageLoading.h"
#include "main_window/SheetHost.h"
#include "main_window/SourcePreview.h"
#include "main_window/SourcesView.h"
#include "records/LanguageStore.h"
#include "tests/support/sheets/SheetSamples.h"
#include "tests/support/workspace/StoreHarness.h"

using namespace korvane;

namespace {

constexpr int sourceCount = 150;

// A list of 150 sources whose first is the given file: one 150-page PDF and two large JPEGs
// in all, and small texts for the rest.
struct StoredList {
    QTemporaryDir root;
    test::StoreHarness harness;
    LanguageStore language{makeMemoryPreferences()};
    QString firstPath;

    explicit StoredList(QList<test::SampleFile> files) {
        for (int at = 0; files.size() < sourceCount; ++at) {
            files.append({QStringLiteral("names-%1.txt").arg(at), QStringLiteral("text"),
                          QStringLiteral("txt"), test::namesText(2'000)});
        }
        const PhotoList list = test::saveSourcesList(root.path(), files);
        firstPath = root.path() + QStringLiteral("/Sources/") + *list.sources.first().storedFile;
        harness.makeStore(root.path());
    }
};

test::SampleFile largePdf() {
    return {QStringLiteral("selects.pdf"), QStringLiteral("pdf"), QStringLiteral("pdf"),
            test::samplePdf(150)};
}

test::SampleFile largeJpeg() {
    return {QStringLiteral("list.jpg"), QStringLiteral("image"), QStringLiteral("jpg"),
            test::sampleJpeg(10'000, 6'000)};
}

std::unique_ptr<StoredList> pdfFirst;
std::unique_ptr<StoredList> jpegFirst;

StoredList& listWith(bool pdf) {
    std::unique_ptr<StoredList>& held = pdf ? pdfFirst : jpegFirst;
    if (!held) {
        held = std::make_unique<StoredList>(
            pdf ? QList<test::SampleFile>{largePdf(), largeJpeg(), largeJpeg()}
                : QList<test::SampleFile>{largeJpeg(), largePdf(), largeJpeg()});
    }
    return *held;
}

// The first page as the view shows it: rendered at the view's width, keeping its aspect.
QImage renderFirstPage(QPdfDocument& document, int width) {
    const QSizeF points = document.pagePointSize(0);
    const int height = qMax(1, qRound(width * points.height() / qMax(1.0, points.width())));
    return document.render(0, QSize(width, height));
}

void openSheet(benchmark::State& state, bool pdf) {
    StoredList& stored = listWith(pdf);
    QWidget surface;
    surface.resize(1120, 850);
    surface.show();
    SheetHost host(&surface);
    for (auto _ : state) {
        const SheetContext context{stored.harness.store(), stored.language, {}, host, [] {}};
        auto* sheet = new SourcesView(context);
        host.present(SheetLayer::appSheet, sheet);
        SourcePreview* preview = sheet->preview();
        if (pdf) {
            QImage page =
                renderFirstPage(*preview->document(), preview->pdfView()->viewport()->width());
            benchmark::DoNotOptimize(page);
        } else {
            benchmark::DoNotOptimize(preview->imageLabel()->pixmap());
        }
        host.close(SheetLayer::appSheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void floorFor(benchmark::State& state, bool pdf) {
    StoredList& stored = listWith(pdf);
    const QUrl url = QUrl::fromLocalFile(stored.firstPath);
    // The view's width as the sheet lays it out.
    const int viewWidth = 660;
    for (auto _ : state) {
        QByteArray bytes = ImportService::readFile(url, SourcePreview::fileLimit);
        if (pdf) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QPdfDocument document;
            document.load(&buffer);
            QImage page = renderFirstPage(document, viewWidth);
            benchmark::DoNotOptimize(page);
        } else {
            const QImage image = ImportService::loadImage(bytes);
            QPixmap shown = QPixmap::fromImage(image.scaledToWidth(
                SourcePreview::shownImageWidth(image.width()), Qt::SmoothTransformation));
            benchmark::DoNotOptimize(shown);
        }
    }
}

void pdfSheet(benchmark::State& state) {
    openSheet(state, true);
}
void pdfFloor(benchmark::State& state) {
    floorFor(state, true);
}
void jpegSheet(benchmark::State& state) {
    openSheet(state, false);
}
void jpegFloor(benchmark::State& state) {
    floorFor(state, false);
}

BENCHMARK(pdfSheet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(pdfFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(jpegSheet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(jpegFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    korvane::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    pdfFirst.reset();
    jpegFirst.reset();
    const double pdf = reporter.ratio("pdfSheet", "pdfFloor");
    const double jpeg = reporter.ratio("jpegSheet", "jpegFloor");
    std::printf("PDF first: %.2f, JPEG first: %.2f\n", pdf, jpeg);
    std::printf("ratio: %.2f\n", std::max(pdf, jpeg));
    return 0;
}
