// What one keystroke in the catalogue's search costs over 1,000 lists, against the work its cache
// saves: folding every list's title and client name. The keystroke is the sheet's own: the
// search folded, the lists filtered and sorted, the table's model refilled with the view shown
// offscreen. Prints "ratio: X" (keystroke over that floor) as its last line.

#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bench/support/BenchmarkMain.h"
#include "main_window/sheets/CatalogView.h"
#include "main_window/sheets/SheetHost.h"
#include "platform/UnicodeText.h"
#include "records/LanguageStore.h"
#include "tests/support/sheets/SheetSamples.h"
#include "tests/support/workspace/StoreHarness.h"

using namespace korvane;

namespace {

constexpr qsizetype listCount = 1000;

struct Catalogue {
    QTemporaryDir root;
    test::StoreHarness harness;
    LanguageStore language{makeMemoryPreferences()};
    QWidget surface;
    SheetHost host{&surface};
    CatalogView* view = nullptr;
    QLineEdit* search = nullptr;
    QList<PhotoList> lists;

    Catalogue() {
        lists = test::manyLists(listCount, harness.clock->now());
        test::saveLists(root.path(), lists);
        WorkspaceStore& store = harness.makeStore(root.path());
        surface.resize(1120, 850);
        surface.show();
        const SheetContext context{store, language, {}, host, [] {}};
        view = new CatalogView(context);
        host.present(SheetLayer::appSheet, view);
        search = view->findChild<QLineEdit*>(QStringLiteral("catalogSearchField"));
        QApplication::processEvents();
    }
};

// Made on first use and dropped before the application goes, since it holds widgets.
std::unique_ptr<Catalogue> shownCatalogue;

Catalogue& catalogue() {
    if (!shownCatalogue) {
        shownCatalogue = std::make_unique<Catalogue>();
    }
    return *shownCatalogue;
}

void keystroke(benchmark::State& state) {
    Catalogue& shown = catalogue();
    const QStringList typed{QStringLiteral("ｶﾀﾛ"), QStringLiteral("ｶﾀﾛｸﾞ")};
    qsizetype at = 0;
    for (auto _ : state) {
        const QString& text = typed.at(at++ % typed.size());
        shown.search->setText(text);
        emit shown.search->textEdited(text);
        benchmark::DoNotOptimize(shown.view->model()->rowCount());
    }
}

void foldFloor(benchmark::State& state) {
    const QList<PhotoList>& lists = catalogue().lists;
    for (auto _ : state) {
        for (const PhotoList& list : lists) {
            QString folded = foldedForSearch(list.title + QLatin1Char(' ') + list.clientName);
            benchmark::DoNotOptimize(folded);
        }
    }
}

BENCHMARK(keystroke)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(foldFloor)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return korvane::bench::runBenchmarks(argc, argv, {{"keystroke", "foldFloor"}},
                                         [] { shownCatalogue.reset(); });
}
