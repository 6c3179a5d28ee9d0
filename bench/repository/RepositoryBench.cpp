// What saves of a large store cost against the least any save must do.
//
// A whole new database ("save") against one encoding and one bare durable write of its bytes
// ("floor"): printed as "save ratio: X".
//
// One edit (one entry's name corrected in one list, then saved) against what every save of
// this design pays whatever changed: reading "lists.json" and comparing it with `lastSaved`,
// then writing the previous and the current file with the store's atomic writer (write, fsync,
// rename, fsync of the folder). Printed as "edit ratio: X" at 100 lists of 1,000 names; the
// times of one edit at 10, 100 and 140 lists and of the first edit after a load are in the
// table. The last line, "ratio: X", is the larger of the two ratios.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include "bench/support/BenchmarkMain.h"
#include "platform/AtomicWriter.h"
#include "records/JsonCoding.h"
#include "store/Repository.h"
#include "store/StoreFiles.h"
#include "tests/support/store/StoreSamples.h"

namespace {

using korvane::Database;
using korvane::Repository;

struct Fixture {
    QTemporaryDir folder;
    Database first = korvane::samples::largeDatabase(1);
    Database second = korvane::samples::largeDatabase(2);
    std::map<int, Database> stores;

    // The store of the edits: `lists` lists of 1,000 names.
    const Database& store(int lists) {
        auto found = stores.find(lists);
        if (found == stores.end()) {
            found = stores.emplace(lists, korvane::samples::largeDatabase(3, lists)).first;
        }
        return found->second;
    }
};

std::unique_ptr<Fixture>& fixturePointer() {
    static std::unique_ptr<Fixture> fixture = std::make_unique<Fixture>();
    return fixture;
}

Fixture& fixture() {
    return *fixturePointer();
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

// The floor of a whole save: one encoding and one bare durable write of its bytes.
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

// One correction as the workspace makes it: on a copy of the database, in the middle list, the
// name of one entry going back and forth between two spellings of the same length.
Database corrected(const Database& database, bool flip) {
    Database next = database;
    korvane::PhotoList& list = next.lists[next.lists.size() / 2];
    list.entries[list.entries.size() / 2].name =
        flip ? QStringLiteral("_9999_0001") : QStringLiteral("_9999_0002");
    return next;
}

QString editRoot(int lists) {
    return fixture().folder.path() + QStringLiteral("/edit-%1").arg(lists);
}

// Puts a store of `lists` lists in place, as a save leaves it.
void saveStore(int lists) {
    Repository repository(editRoot(lists));
    repository.load();
    repository.save(fixture().store(lists));
}

void BM_Edit(benchmark::State& state) {
    const int lists = static_cast<int>(state.range(0));
    saveStore(lists);
    Repository repository(editRoot(lists));
    Database database = repository.load();
    bool flip = false;
    for (auto _ : state) {
        Database next = corrected(database, flip);
        repository.save(next);
        database = std::move(next);
        flip = !flip;
    }
    state.counters["bytes"] = static_cast<double>(repository.lastSaved()->size());
    if (repository.lastSaved()->size() >= Repository::databaseByteLimit) {
        state.SkipWithError("the sample database is over the store's limit");
    }
}

// The first edit after a start, with nothing of the load's work left for it but what the load
// itself keeps.
void BM_FirstEditAfterLoad(benchmark::State& state) {
    const int lists = static_cast<int>(state.range(0));
    saveStore(lists);
    bool flip = false;
    // Made and dropped while the clock stands, so that only the save is timed.
    std::unique_ptr<Repository> repository;
    Database next;
    for (auto _ : state) {
        state.PauseTiming();
        repository.reset();
        repository = std::make_unique<Repository>(editRoot(lists));
        next = corrected(repository->load(), flip);
        flip = !flip;
        state.ResumeTiming();
        repository->save(next);
    }
}

// What every save pays however little changed: read the current file and compare it with the
// bytes last written, then write it as the previous generation and the new bytes in its place.
void BM_EditFloor(benchmark::State& state) {
    const int lists = static_cast<int>(state.range(0));
    const QString root = fixture().folder.path() + QStringLiteral("/edit-floor-%1").arg(lists);
    const QString current = root + QStringLiteral("/lists.json");
    const QString previous = root + QStringLiteral("/lists.previous.json");
    const Database& database = fixture().store(lists);
    const QByteArray versions[] = {
        korvane::json::encodeDocument(corrected(database, true).toJson()),
        korvane::json::encodeDocument(corrected(database, false).toJson())};
    const Repository folders(root);
    if (korvane::writeFileAtomically(current, versions[0])) {
        state.SkipWithError("the first write failed");
        return;
    }
    qsizetype last = 0;
    // Read into memory kept from one turn to the next, as the save itself does.
    QByteArray read;
    for (auto _ : state) {
        korvane::storefiles::readNoFollowInto(current, Repository::databaseByteLimit, read);
        if (read != versions[last]) {
            state.SkipWithError("the file is not what was written");
            return;
        }
        const qsizetype next = 1 - last;
        if (korvane::writeFileAtomically(previous, read) ||
            korvane::writeFileAtomically(current, versions[next])) {
            state.SkipWithError("the atomic write failed");
            return;
        }
        last = next;
    }
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// The edit of the ratio and its floor run one after the other, so that what else the machine
// does weighs on both alike.
BENCHMARK(BM_Edit)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_EditFloor)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Edit)->Arg(10)->Arg(140)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FirstEditAfterLoad)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return korvane::bench::runBenchmarks(
        argc, argv,
        {{"BM_Save", "BM_Floor", "save ratio"}, {"BM_Edit/100", "BM_EditFloor/100", "edit ratio"}},
        [] { fixturePointer().reset(); });
}
