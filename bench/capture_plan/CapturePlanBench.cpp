// How much a selection plan costs over what it cannot avoid: the match key of every variant and
// every list name. Prints "ratio: X" (plan time over that floor) as its last line.

#include <benchmark/benchmark.h>

#include "bench/support/BenchmarkMain.h"
#include "editors/CapturePlan.h"
#include "names/NameEngine.h"

using namespace korvane;

namespace {

constexpr int variantCount = 100'000;
constexpr int nameCount = 5'000;

// A large session: every tenth image has three variants of one image, every 25th file name
// recurs on another card (another image), and every seventh variant is filtered out.
const CaptureSnapshot& largeSnapshot() {
    static const CaptureSnapshot snapshot = [] {
        CaptureSnapshot value;
        value.version = QStringLiteral("16.4");
        value.documentID = QStringLiteral("doc");
        value.documentName = QStringLiteral("Session");
        value.collectionID = QStringLiteral("col");
        value.collectionName = QStringLiteral("All Images");
        value.variants.reserve(variantCount);
        int image = 0;
        while (value.variants.size() < variantCount) {
            const QString name =
                QStringLiteral("IMG_1220_%1.CR3")
                    .arg((image % 25 == 24 ? image - 1 : image), 5, 10, QLatin1Char('0'));
            const QString path = QStringLiteral("/Volumes/Card%1/Capture/").arg(image % 4) + name;
            const int copies = image % 10 == 0 ? 3 : 1;
            for (int copy = 0; copy < copies && value.variants.size() < variantCount; ++copy) {
                const qsizetype index = value.variants.size();
                value.variants.append(
                    CaptureVariant{QStringLiteral("variant-%1").arg(index), name, index % 7 != 0,
                                   static_cast<qint64>(copy + 1),
                                   copies > 1 ? std::optional<QString>(path) : std::nullopt});
            }
            ++image;
        }
        return value;
    }();
    return snapshot;
}

// The client's choice: names spread over the session, some with their extension, some in
// another case, a few that the session does not hold.
const PhotoList& clientList() {
    static const PhotoList list = [] {
        PhotoList value;
        value.rule.caseSensitive = false;
        value.entries.reserve(nameCount);
        for (int i = 0; i < nameCount; ++i) {
            const int image = i * 17;
            QString name = QStringLiteral("IMG_1220_%1").arg(image, 5, 10, QLatin1Char('0'));
            if (i % 3 == 0) {
                name += QStringLiteral(".CR3");
            }
            if (i % 5 == 0) {
                name = name.toLower();
            }
            if (i % 50 == 0) {
                name = QStringLiteral("DSC_%1").arg(i);
            }
            NameEntry entry;
            entry.name = name;
            entry.original = name;
            value.entries.append(entry);
        }
        return value;
    }();
    return list;
}

void planBuild(benchmark::State& state) {
    const PhotoList& list = clientList();
    const CaptureSnapshot& snapshot = largeSnapshot();
    for (auto _ : state) {
        CapturePlan plan = CapturePlan::build(list, snapshot);
        benchmark::DoNotOptimize(plan);
    }
}

void keyFloor(benchmark::State& state) {
    const PhotoList& list = clientList();
    const CaptureSnapshot& snapshot = largeSnapshot();
    const bool caseSensitive = list.rule.caseSensitive;
    for (auto _ : state) {
        for (const CaptureVariant& variant : snapshot.variants) {
            QString key = nameKey(variant.name, caseSensitive);
            benchmark::DoNotOptimize(key);
        }
        for (const NameEntry& entry : list.entries) {
            QString key = nameKey(entry.name, caseSensitive);
            benchmark::DoNotOptimize(key);
        }
    }
}

BENCHMARK(planBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(keyFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return korvane::bench::runBenchmarks(argc, argv, {{"planBuild", "keyFloor"}});
}
