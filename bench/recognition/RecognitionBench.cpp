// How well names are read from pictures of lists: generated lists in several fonts, sizes and
// backgrounds, clean and as a turned, re-saved JPEG, each imported as a list image. Prints per
// text height `exact: N of M, extra: K` (names read exactly, names expected, names read that
// were not there), the lines that mix in Japanese apart, and last `exact: X%` over the
// Latin-only lists.

#include <atomic>
#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QtConcurrent>

#include "bench/recognition/ListImages.h"
#include "import/ImportItems.h"

using namespace korvane;
using namespace korvane::bench;

namespace {

constexpr int textHeights[] = {12, 16, 20, 28, 40};
constexpr int linesPerList = 12;

struct Case {
    NameProfile profile;
    QString family;
    bool japanese;
    int textHeight;
    bool dark;
    bool degraded;
    unsigned seed;
};

struct Score {
    int exact = 0;
    int expected = 0;
    int extra = 0;
    void add(const Score& other) {
        exact += other.exact;
        expected += other.expected;
        extra += other.extra;
    }
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    unsigned seed = 1;
    const QStringList latinFamilies = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    for (NameProfile profile : {NameProfile::date, NameProfile::camera}) {
        for (int height : textHeights) {
            for (bool dark : {false, true}) {
                for (bool degraded : {false, true}) {
                    for (const QString& family : latinFamilies) {
                        cases.push_back({profile, family, false, height, dark, degraded, seed++});
                    }
                    cases.push_back(
                        {profile, "Noto Sans CJK JP", true, height, dark, degraded, seed++});
                }
            }
        }
    }
    return cases;
}

QByteArray imageFile(const Case& c, GeneratedList& list) {
    std::mt19937 random(c.seed);
    list = generateList(c.profile, c.japanese, linesPerList, random);
    const QImage image = renderList(list.lines, {c.family, c.textHeight, c.dark});
    return c.degraded ? degraded(image, 1.5, 60) : png(image);
}

Score score(const QStringList& expected, const QList<NameEntry>& entries) {
    QHash<QString, int> wanted;
    for (const QString& name : expected) {
        ++wanted[name];
    }
    Score result;
    result.expected = static_cast<int>(expected.size());
    for (const NameEntry& entry : entries) {
        auto found = wanted.find(entry.name);
        if (found != wanted.end() && found.value() > 0) {
            --found.value();
            ++result.exact;
        } else {
            ++result.extra;
        }
    }
    return result;
}

Score run(const Case& c, const QString& folder) {
    GeneratedList list;
    const QByteArray bytes = imageFile(c, list);
    const QString path = QDir(folder).filePath(
        QStringLiteral("list-%1.%2").arg(c.seed).arg(c.degraded ? "jpg" : "png"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    NamingRule rule;
    rule.profile = c.profile;
    try {
        const ImportResult result =
            ImportService::importItems({QUrl::fromLocalFile(path)}, rule, false);
        const Score s = score(list.names, result.entries);
        // KORVANE_BENCH_SHOW=1 shows what was read where a list was not read exactly.
        if (qEnvironmentVariableIntValue("KORVANE_BENCH_SHOW") == 1 &&
            (s.exact < s.expected || s.extra > 0)) {
            QStringList read;
            for (const TextRecord& record : result.sources.front().records) {
                read.append(record.text);
            }
            std::fprintf(stderr, "-- %s %dpx%s%s\n   want: %s\n   read: %s\n", qPrintable(c.family),
                         c.textHeight, c.dark ? " dark" : "", c.degraded ? " turned" : "",
                         qPrintable(list.lines.join(" | ")), qPrintable(read.join(" | ")));
        }
        return s;
    } catch (const std::exception&) {
        Score failed;
        failed.expected = static_cast<int>(list.names.size());
        return failed;
    }
}

void qualityReport() {
    QTemporaryDir folder;
    const std::vector<Case> cases = allCases();
    const QList<Score> scores = QtConcurrent::blockingMapped<QList<Score>>(
        cases, [&folder](const Case& c) { return run(c, folder.path()); });

    std::map<int, Score> latin;
    std::map<int, Score> japanese;
    Score latinTotal;
    Score cleanLarge;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Score& s = scores[static_cast<qsizetype>(i)];
        if (c.japanese) {
            japanese[c.textHeight].add(s);
            continue;
        }
        latin[c.textHeight].add(s);
        latinTotal.add(s);
        if (!c.degraded && c.textHeight >= 20) {
            cleanLarge.add(s);
        }
    }
    for (int height : textHeights) {
        const Score& s = latin[height];
        std::printf("%2d px: exact: %d of %d, extra: %d\n", height, s.exact, s.expected, s.extra);
    }
    Score japaneseTotal;
    for (int height : textHeights) {
        const Score& s = japanese[height];
        japaneseTotal.add(s);
        std::printf("%2d px, mixed with Japanese: exact: %d of %d, extra: %d\n", height, s.exact,
                    s.expected, s.extra);
    }
    std::printf("mixed with Japanese: exact: %.1f%%, extra: %d of %d\n",
                100.0 * japaneseTotal.exact / std::max(1, japaneseTotal.expected),
                japaneseTotal.extra, japaneseTotal.expected);
    std::printf("clean, 20 px and up: exact: %.1f%%\n",
                100.0 * cleanLarge.exact / std::max(1, cleanLarge.expected));
    std::printf("extra: %d of %d (%.2f%%)\n", latinTotal.extra, latinTotal.expected,
                100.0 * latinTotal.extra / std::max(1, latinTotal.expected));
    std::printf("exact: %.1f%%\n", 100.0 * latinTotal.exact / std::max(1, latinTotal.expected));
}

void BM_ImportListImage(benchmark::State& state) {
    QTemporaryDir folder;
    const Case c{
        NameProfile::date, "DejaVu Sans", false, static_cast<int>(state.range(0)), false, false, 7};
    for (auto _ : state) {
        benchmark::DoNotOptimize(run(c, folder.path()));
    }
}
BENCHMARK(BM_ImportListImage)->Arg(12)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qualityReport();
    return 0;
}
