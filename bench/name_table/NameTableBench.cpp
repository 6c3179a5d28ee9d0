// What refreshing the name table costs after one correction in a list of 20,000 entries (about
// 10 % of them repeats, 12 labelled sources, a RAW listing of 20,000 files), with the table shown
// offscreen: the rows, the model reset, the counts, the toolbar states and the selection. The
// store's save and the painting are left out. Against it, the least any refresh must do: make
// the rows once, index the RAW listing once and label every row. Prints "ratio: X" last.

#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include "app/QuitStops.h"
#include "app/SystemServices.h"
#include "bench/support/BenchmarkMain.h"
#include "main_window/list/NameTablePanel.h"
#include "names/ListSummaries.h"
#include "names/NameRows.h"
#include "names/NamingFormats.h"
#include "platform/Preferences.h"
#include "workspace/WorkspaceStore.h"

namespace {

using namespace korvane;

constexpr int entryCount = 20000;
constexpr int sourceCount = 12;

QString photoName(int number) {
    return QStringLiteral("_%1_%2")
        .arg(number / 10000 + 928, 4, 10, QLatin1Char('0'))
        .arg(number % 10000, 4, 10, QLatin1Char('0'));
}

PhotoList largeList() {
    PhotoList list;
    for (int index = 0; index < sourceCount; ++index) {
        SelectionSource source;
        source.label = QStringLiteral("selects-%1.pdf").arg(index + 1);
        source.kind = QStringLiteral("pdf");
        list.sources.append(source);
    }
    list.entries.reserve(entryCount);
    for (int index = 0; index < entryCount; ++index) {
        NameEntry entry;
        // Every tenth entry repeats the name of an earlier one.
        entry.name = photoName(index % 10 == 9 ? index - 5 : index);
        entry.sourceID = list.sources.at(index % sourceCount).id;
        entry.needsReview = index % 97 == 0;
        list.entries.append(entry);
    }
    RawReference reference;
    reference.folderName = QStringLiteral("RAW");
    for (int index = 0; index < entryCount; ++index) {
        const QString name = photoName(index + 500) + QStringLiteral(".CR3");
        reference.files.append({name, name});
    }
    list.reference = reference;
    return list;
}

struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<NameTablePanel> panel;
    PhotoList list = largeList();

    Fixture() {
        QuitStops quitStops;
        ApplicationServices services = makeSystemServices(quitStops);
        services.workspace.preferences = makeMemoryPreferences();
        store = std::make_unique<WorkspaceStore>(folder.path(), services.workspace);
        panel = std::make_unique<NameTablePanel>(*store);
        panel->resize(900, 600);
        panel->show();
        store->setSelectedRow(list.entries.at(entryCount / 2).id);
    }
};

// Made on first use and dropped before the application object, which its widgets need.
std::unique_ptr<Fixture>& fixtureSlot() {
    static std::unique_ptr<Fixture> slot;
    return slot;
}

Fixture& fixture() {
    if (!fixtureSlot()) {
        fixtureSlot() = std::make_unique<Fixture>();
    }
    return *fixtureSlot();
}

// One correction in memory: a different entry's name each time.
void correctOne(PhotoList& list, int step) {
    NameEntry& entry = list.entries[(step * 7919) % entryCount];
    entry.name = photoName(entryCount + step % 1000);
}

void BM_RowsAndLabels(benchmark::State& state) {
    PhotoList list = fixture().list;
    int step = 0;
    for (auto _ : state) {
        correctOne(list, ++step);
        const QList<NameRow> rows = nameRows(list.entries, list.rule.caseSensitive);
        const RawNameIndex index(*list.reference, list.rule.caseSensitive);
        for (const NameRow& row : rows) {
            benchmark::DoNotOptimize(index.label(row.name));
        }
    }
}

void BM_TableRefresh(benchmark::State& state) {
    Fixture& shown = fixture();
    PhotoList list = shown.list;
    int step = 0;
    for (auto _ : state) {
        correctOne(list, ++step);
        QList<NameRow> rows = nameRows(list.entries, list.rule.caseSensitive);
        benchmark::DoNotOptimize(reviewCount(rows));
        shown.panel->showList(list, std::move(rows));
    }
}

BENCHMARK(BM_RowsAndLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TableRefresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return korvane::bench::runBenchmarks(argc, argv, {{"BM_TableRefresh", "BM_RowsAndLabels"}},
                                         [] { fixtureSlot().reset(); });
}
