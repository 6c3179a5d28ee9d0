// What opening the sources sheet costs until its first preview is shown, on a list of 150 stored
// sources among them a 150-page PDF and two JPEGs of 10,000 x 6,000 pixels, against the floor
// of the same steps for that one file alone: read, decode, then scale (a JPEG) or render page 1
// at the view's width (the PDF). Measured with the PDF first and with a JPEG first; closing the
// sheet is not part of either. Prints "ratio: X" (the larger of the two over its floor) last.
//
// A third figure, not part of the ratio, sets the PDF sheet against the bare view it must be:
// the floor's steps plus a page-by-page view laying out every page at the sheet's size.

#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>
#include <QTemporaryDir>

#include "bench/support/BenchmarkMain.h"
#include "files/BoundedFiles.h"
#include "files/ImageLoading.h"
#include "main_window/sheets/SheetHost.h"
#include "main_window/sheets/SourcePreview.h"
#include "main_window/sheets/SourcesView.h"
#include "records/LanguageStore.h"
#include "tests/support/sheets/SheetSamples.h"
#include "tests/support/workspace/StoreHarness.h"

using namespace korvane;

namespace {

constexpr int sourceCount = 150;
constexpr int pdfPages = 150;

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
            test::samplePdf(pdfPages)};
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

// The sheet as the user opens it, shown on a window of the default size.
struct ShownSheet {
    QWidget surface;
    SheetHost host{&surface};

    ShownSheet() {
        surface.resize(1120, 850);
        surface.show();
    }

    SourcePreview* open(StoredList& stored) {
        const SheetContext context{stored.harness.store(), stored.language, {}, host, [] {}};
        auto* sheet = new SourcesView(context);
        host.present(SheetLayer::appSheet, sheet);
        return sheet->preview();
    }

    void close() {
        host.close(SheetLayer::appSheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The PDF view's size once the sheet is laid out, so the floor renders at the width the
// sheet's view shows.
QSize pdfViewSize() {
    static const QSize size = [] {
        ShownSheet shown;
        const QSize viewSize = shown.open(listWith(true))->pdfView()->size();
        shown.close();
        return viewSize;
    }();
    return size;
}

int viewportWidth(QAbstractScrollArea& view) {
    return view.viewport()->width();
}

void openSheet(benchmark::State& state, bool pdf) {
    StoredList& stored = listWith(pdf);
    ShownSheet shown;
    for (auto _ : state) {
        SourcePreview* preview = shown.open(stored);
        if (pdf) {
            QPdfDocument* document = preview->document();
            if (document == nullptr || document->status() != QPdfDocument::Status::Ready ||
                document->pageCount() != pdfPages) {
                state.SkipWithError("the PDF preview is not ready");
                break;
            }
            QImage page = renderFirstPage(*document, viewportWidth(*preview->pdfView()));
            benchmark::DoNotOptimize(page);
        } else {
            benchmark::DoNotOptimize(preview->imageLabel()->pixmap());
        }
        state.PauseTiming();
        shown.close();
        state.ResumeTiming();
    }
}

// Read and load the PDF as the preview does; the bytes and the buffer outlive the document.
struct LoadedPdf {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QPdfDocument document;

    explicit LoadedPdf(const QUrl& url)
        : bytes(ImportService::readFile(url, SourcePreview::fileLimit)) {
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
};

void floorFor(benchmark::State& state, bool pdf) {
    StoredList& stored = listWith(pdf);
    const QUrl url = QUrl::fromLocalFile(stored.firstPath);
    const int viewWidth = pdfViewSize().width();
    for (auto _ : state) {
        if (pdf) {
            auto loaded = std::make_unique<LoadedPdf>(url);
            QImage page = renderFirstPage(loaded->document, viewWidth);
            benchmark::DoNotOptimize(page);
            state.PauseTiming();
            loaded.reset();
            state.ResumeTiming();
        } else {
            const QByteArray bytes = ImportService::readFile(url, SourcePreview::fileLimit);
            const QImage image = ImportService::loadImage(bytes);
            QPixmap shown = QPixmap::fromImage(image.scaledToWidth(
                SourcePreview::shownImageWidth(image.width()), Qt::SmoothTransformation));
            benchmark::DoNotOptimize(shown);
        }
    }
}

// The floor's steps with the view the preview must be: page after page, fitted to its width,
// already at the sheet's size when the document is set, so it is laid out once.
void pdfViewFloor(benchmark::State& state) {
    const QUrl url = QUrl::fromLocalFile(listWith(true).firstPath);
    // A shown window of its own, so each view is a child and makes no window of its own.
    QWidget surface;
    surface.resize(1120, 850);
    surface.show();
    for (auto _ : state) {
        auto loaded = std::make_unique<LoadedPdf>(url);
        auto view = std::make_unique<QPdfView>(&surface);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        view->resize(pdfViewSize());
        view->show();
        view->setDocument(&loaded->document);
        QImage page = renderFirstPage(loaded->document, viewportWidth(*view));
        benchmark::DoNotOptimize(page);
        state.PauseTiming();
        view.reset();
        loaded.reset();
        state.ResumeTiming();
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
BENCHMARK(pdfViewFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    using korvane::bench::Ratio;
    return korvane::bench::runBenchmarks(
        argc, argv,
        {Ratio{"pdfSheet", "pdfFloor", "PDF first"}, Ratio{"jpegSheet", "jpegFloor", "JPEG first"},
         Ratio{"pdfSheet", "pdfViewFloor", "PDF first over the bare view", false}},
        [] {
            pdfFirst.reset();
            jpegFirst.reset();
        });
}
