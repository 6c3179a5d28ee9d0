// What starting the application costs over a large store, from after QApplication up to the
// window's first paint, against the least any start must do: construct the store, which reads
// and checks "lists.json". Prints "ratio: X" (start / store alone) last.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "app/QuitStops.h"
#include "app/SystemServices.h"
#include "bench/support/BenchmarkMain.h"
#include "platform/Preferences.h"
#include "store/Repository.h"
#include "tests/support/store/StoreSamples.h"
#include "workspace/WorkspaceStore.h"

namespace {

using namespace korvane;

// No archive address: the start must not reach the network.
class EmptyInformationSource final : public InformationSource {
public:
    QJsonValue value(const QString&) const override { return QJsonValue(QJsonValue::Undefined); }
};

// 100 lists of 1,000 entries in a store folder of its own.
struct Fixture {
    QTemporaryDir folder;
    QString root = folder.path() + QStringLiteral("/store");
    Fixture() {
        Repository repository(root);
        repository.load();
        repository.save(samples::largeDatabase(1));
    }
};

Fixture& fixture() {
    static Fixture fixture;
    return fixture;
}

ApplicationServices services() {
    QuitStops quitStops;
    ApplicationServices services = makeSystemServices(quitStops);
    services.workspace.preferences = makeMemoryPreferences();
    services.workspace.lightroom.preferences = services.workspace.preferences;
    services.window.information = std::make_shared<EmptyInformationSource>();
    return services;
}

// Sees the first paint of the window.
class PaintWatcher final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void BM_StoreAlone(benchmark::State& state) {
    const QString root = fixture().root;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto store = std::make_unique<WorkspaceStore>(root, services().workspace);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (store->storageFailed()) {
            state.SkipWithError("the sample store did not load");
            return;
        }
    }
}

void BM_StartToFirstPaint(benchmark::State& state) {
    const QString root = fixture().root;
    for (auto _ : state) {
        PaintWatcher watcher;
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<RunningApplication> running = startApplication(root, services());
        running->window().installEventFilter(&watcher);
        while (!watcher.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        running->window().removeEventFilter(&watcher);
    }
}

BENCHMARK(BM_StoreAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return korvane::bench::runBenchmarks(argc, argv, {{"BM_StartToFirstPaint", "BM_StoreAlone"}});
}
