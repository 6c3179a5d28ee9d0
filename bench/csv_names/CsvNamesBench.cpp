// What importing a large camera listing costs under the camera rule against the same file under
// the date rule: a CSV of 200,000 rows of number, file name, rating and date, read from disk,
// decoded, split into lines and turned into entries. The date rule has one template where the
// camera rule has thirty, so the ratio shows what the extra templates cost. Prints
// "camera over date: X".

#include <random>

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "bench/support/BenchmarkMain.h"
#include "import/ImportItems.h"

namespace {

using namespace korvane;

constexpr int rowCount = 200000;

// Rows as a camera's own names give them, in the camera templates' prefixes.
QByteArray cameraListing() {
    std::mt19937 random(20231005);
    std::uniform_int_distribution<int> serial(1, 9999);
    std::uniform_int_distribution<int> rating(0, 5);
    const char* const shapes[] = {"IMG_%1.CR3", "DSC_%1.NEF", "DSCF%1.RAF",
                                  "_DSC%1.ARW", "P100%1.ORF", "IMG_%1.JPG"};
    QByteArray csv;
    csv.reserve(rowCount * 36);
    for (int row = 0; row < rowCount; ++row) {
        const QString name = QString::fromLatin1(shapes[row % std::size(shapes)])
                                 .arg(serial(random), 4, 10, QLatin1Char('0'));
        csv += QStringLiteral("%1,%2,%3,2023-10-05 10:%4\n")
                   .arg(row + 1)
                   .arg(name)
                   .arg(rating(random))
                   .arg(row % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
    }
    return csv;
}

const QUrl& listingFile() {
    static QTemporaryDir folder;
    static const QUrl url = [] {
        const QString path = folder.filePath(QStringLiteral("selects.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(cameraListing()) < 0) {
            std::abort();
        }
        return QUrl::fromLocalFile(path);
    }();
    return url;
}

void importUnder(benchmark::State& state, NameProfile profile, bool caseSensitive) {
    NamingRule rule;
    rule.profile = profile;
    rule.caseSensitive = caseSensitive;
    const QList<QUrl> items{listingFile()};
    for (auto _ : state) {
        const ImportResult result = ImportService::importItems(items, rule, false);
        benchmark::DoNotOptimize(result.entries.size());
        state.counters["entries"] = static_cast<double>(result.entries.size());
    }
}

// A new rule compares letter case; the camera rule's own case-insensitive form is measured too.
void dateRuleListing(benchmark::State& state) {
    importUnder(state, NameProfile::date, true);
}

void cameraRuleListing(benchmark::State& state) {
    importUnder(state, NameProfile::camera, true);
}

void dateRuleAnyCaseListing(benchmark::State& state) {
    importUnder(state, NameProfile::date, false);
}

void cameraRuleAnyCaseListing(benchmark::State& state) {
    importUnder(state, NameProfile::camera, false);
}

}  // namespace

BENCHMARK(dateRuleListing)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(cameraRuleListing)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(dateRuleAnyCaseListing)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(cameraRuleAnyCaseListing)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char** argv) {
    return korvane::bench::runBenchmarks(
        argc, argv,
        {{"cameraRuleListing", "dateRuleListing", "camera over date"},
         {"cameraRuleAnyCaseListing", "dateRuleAnyCaseListing", "camera over date, any case"}});
}
