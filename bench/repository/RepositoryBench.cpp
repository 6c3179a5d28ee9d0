// What a save of a large store costs against the least any save must do: encode the document
// once and write it durably (write, fsync, rename). Prints "ratio: X" (save / floor) last.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include "bench/support/BenchmarkMain.h"
#include "store/Repository.h"
#include "tests/support/store/StoreSamples.h"

namespace {

using korvane::Database;
using korvane::Repository;

struct Fixture {
    QTemporaryDir folder;
    Database first = korvane::samples::largeDatabase(1);
    Database second = korvane::samples::largeDatabase(2);
};

Fixture& fixture() {
    static Fixture fixture;
    return fixture;
}

void BM_Save(benchmark::State& state) {
    Fixture& data = fixture();
    Repository repository(data.folder.path() + QStringLiteral("/save"));
    repository.load();
    repository.save(data.first);
    bool flip = false;
    for (auto _ : state) {
        repository.save(flip ? data.first : data.second);
        flip = !flip;
    }
    state.counters["bytes"] = static_cast<double>(repository.lastSaved()->size());
    if (repository.lastSaved()->size() >= Repository::databaseByteLimit) {
        state.SkipWithError("the sample database is over the store's limit");
    }
}

void BM_Load(benchmark::State& state) {
    Fixture& data = fixture();
    const QString root = data.folder.path() + QStringLiteral("/load");
    {
        Repository repository(root);
        repository.load();
        repository.save(data.first);
    }
    for (auto _ : state) {
        Repository repository(root);
        benchmark::DoNotOptimize(repository.load());
    }
}

// The floor: one encoding and one bare durable write of its bytes.
void BM_Floor(benchmark::State& state) {
    Fixture& data = fixture();
    const QByteArray path = QFile::encodeName(data.folder.path() + QStringLiteral("/floor.json"));
    const QByteArray temporary = path + ".tmp";
    bool flip = false;
    for (auto _ : state) {
        const QByteArray bytes =
            Repository::makeEncoder().encode((flip ? data.first : data.second).toJson());
        flip = !flip;
        const int descriptor = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (descriptor < 0 ||
            ::write(descriptor, bytes.constData(), bytes.size()) != bytes.size() ||
            ::fsync(descriptor) != 0 || ::close(descriptor) != 0 ||
            ::rename(temporary.constData(), path.constData()) != 0) {
            state.SkipWithError("the bare write failed");
            return;
        }
    }
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return korvane::bench::runBenchmarks(argc, argv, {{"BM_Save", "BM_Floor"}});
}
