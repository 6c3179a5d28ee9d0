// What opening the sources sheet costs until its first preview is shown, on a list of 150 stored
// sources among them a 150-page PDF and two JPEGs of 10,000 x 6,000 pixels, against the floor
// of the same steps for that one file alone. A JPEG's floor reads, decodes and scales it; the
// PDF's is a preview reader rendering page 1 alone at the view's width: started, given the
// file's bytes, measuring the pages and rendering the first. Measured with the PDF first and
// with a JPEG first; closing the sheet is not part of either. Prints "PDF first over the
// reader's render: X" and "JPEG first: X", then "ratio: X", the larger of the two.

#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include "bench/support/BenchmarkMain.h"
#include "files/BoundedFiles.h"
#include "files/ImageLoading.h"
#include "import/reader/PreviewDocument.h"
#include "import/reader/PreviewReader.h"
#include "import/reader/PreviewService.h"
#include "main_window/sheets/PreviewPagesView.h"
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

ImportService::ReaderSettings previewReaders() {
    ImportService::ReaderSettings settings;
    settings.readerPath = QStringLiteral(KORVANE_READER_PATH);
    return settings;
}

// The sheet as the user opens it, shown on a window of the default size.
struct ShownSheet {
    QWidget surface;
    SheetHost host{&surface};
    std::shared_ptr<reader::PreviewService> previews =
        std::make_shared<reader::PreviewService>(previewReaders());

    ShownSheet() {
        surface.resize(1120, 850);
        surface.show();
    }

    SourcePreview* open(StoredList& stored) {
        WindowServices services;
        services.previews = previews;
        const SheetContext context{stored.harness.store(), stored.language, services, host, [] {}};
        auto* sheet = new SourcesView(context);
        host.present(SheetLayer::appSheet, sheet);
        return sheet->preview();
    }

    void close() {
        host.close(SheetLayer::appSheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Until the preview shows its first page at the view's width, or an image; false when the PDF
// failed.
bool waitForFirstPage(SourcePreview& preview) {
    QEventLoop loop;
    for (;;) {
        if (preview.kind() == SourcePreview::Kind::image) {
            return true;
        }
        if (preview.kind() == SourcePreview::Kind::pdf) {
            reader::PreviewDocument* document = preview.pagesView()->document();
            if (document->state() == reader::PreviewDocument::State::failed) {
                return false;
            }
            const std::optional<QImage> first = document->page(0);
            if (first && first->width() == preview.pagesView()->pixelWidth()) {
                preview.pagesView()->viewport()->repaint();
                return true;
            }
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The width the sheet's PDF view asks its pages at, so the floor renders the same.
int pdfPixelWidth() {
    static const int width = [] {
        ShownSheet shown;
        SourcePreview* preview = shown.open(listWith(true));
        waitForFirstPage(*preview);
        const int pixels = preview->pagesView()->pixelWidth();
        shown.close();
        return pixels;
    }();
    return width;
}

void openSheet(benchmark::State& state, bool pdf) {
    StoredList& stored = listWith(pdf);
    ShownSheet shown;
    for (auto _ : state) {
        SourcePreview* preview = shown.open(stored);
        if (!waitForFirstPage(*preview)) {
            state.SkipWithError("the PDF preview failed");
            break;
        }
        if (pdf && preview->pagesView()->document()->pageSizes().size() != pdfPages) {
            state.SkipWithError("the PDF preview is not the whole document");
            break;
        }
        state.PauseTiming();
        shown.close();
        state.ResumeTiming();
    }
}

void floorFor(benchmark::State& state, bool pdf) {
    StoredList& stored = listWith(pdf);
    const QUrl url = QUrl::fromLocalFile(stored.firstPath);
    const int pixelWidth = pdf ? pdfPixelWidth() : 0;
    for (auto _ : state) {
        const QByteArray bytes = ImportService::readFile(url, SourcePreview::fileLimit);
        if (pdf) {
            auto reader = std::make_unique<reader::PreviewReader>(previewReaders(), bytes);
            const std::optional<QList<QSizeF>> sizes = reader->pageSizes();
            const std::optional<QImage> page = reader->renderPage(0, pixelWidth);
            if (!sizes || !page) {
                state.SkipWithError("the reader did not render the page");
                break;
            }
            state.PauseTiming();
            reader.reset();
            state.ResumeTiming();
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
    using korvane::bench::Ratio;
    return korvane::bench::runBenchmarks(
        argc, argv,
        {Ratio{"pdfSheet", "pdfFloor", "PDF first over the reader's render"},
         Ratio{"jpegSheet", "jpegFloor", "JPEG first"}},
        [] {
            pdfFirst.reset();
            jpegFirst.reset();
        });
}
