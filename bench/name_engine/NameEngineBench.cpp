// Times the name engine against the bare cost of its own expressions, the pattern cache against
// compiling on every call, and the making of entries and rows for a large source.
#include <map>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "names/NameEngine.h"
#include "names/NameRows.h"
#include "tests/support/documents/RandomNames.h"

using namespace korvane;

namespace {

// A mail of Japanese and English prose, about 1 MB of UTF-8 with about 10,000 names, and one
// line of 100,000 characters of Japanese without punctuation.
struct Mail {
    QStringList lines;
    int names = 0;
};

const Mail& mail() {
    static const Mail built = [] {
        Mail made;
        std::mt19937 random(20231005);
        // Each line, with the number of names it holds; "{n}" is a name, "{b}" its bare number.
        const std::vector<std::pair<const char16_t*, int>> shapes{
            {u"お世話になっております。{n}と{n}をお願いします。", 2},
            {u"こちらの{n}.jpgも追加でお願いできますか", 1},
            {u"①{n} ②{n} ③{n}", 3},
            {u"Please retouch {n} and {n}, thanks.", 2},
            {u"Selected: {n}, {n}, {n}, {n}", 4},
            {u"Could you also check {b}? It might be a typo.", 1},
            {u"＿０９２８＿００１２もお願いします", 1},
            {u"Files: {n}.JPG {n}.JPG.", 2},
            {u"We met in 2023. The total was 15000 yen, paid on 2023-10-05.", 0},
            {u"料金は15000円です。よろしくお願いいたします。", 0},
            {u"> On Thursday, October 5, 2023 at 10:15, the studio wrote:", 0},
            {u"いつもお世話になっております。先日の撮影ではありがとうございました。", 0},
            {u"The photos look wonderful, and the family is very happy with them.", 0},
            {u"", 0},
            {u"--", 0},
            {u"山田花子 / Hanako Yamada (090-1234-5678)", 0},
        };
        // Lines without names twice as often as the others.
        std::vector<size_t> weighted;
        for (size_t i = 0; i < shapes.size(); ++i) {
            weighted.insert(weighted.end(), shapes[i].second == 0 ? 3 : 1, i);
        }
        std::uniform_int_distribution<size_t> pick(0, weighted.size() - 1);
        qsizetype bytes = 0;
        auto fill = [&](const char16_t* shape) {
            QString line = QString::fromUtf16(shape);
            while (line.contains(QStringLiteral("{n}"))) {
                line.replace(line.indexOf(QStringLiteral("{n}")), 3, test::randomDateName(random));
            }
            while (line.contains(QStringLiteral("{b}"))) {
                line.replace(line.indexOf(QStringLiteral("{b}")), 3,
                             test::randomDateName(random).mid(1));
            }
            return line;
        };
        QString longLine;
        while (longLine.size() < 100000) {
            longLine += QStringLiteral("写真の") + test::randomDateName(random) +
                        QStringLiteral("とこちらもお願いしますそれからいつもありがとうございます");
            ++made.names;
        }
        longLine.truncate(100000);
        bytes += longLine.toUtf8().size();
        while (bytes < 1000000) {
            const auto& [shape, names] = shapes[weighted[pick(random)]];
            const QString line = fill(shape);
            bytes += line.toUtf8().size() + 1;
            made.names += names;
            made.lines.append(line);
            if (made.lines.size() == 5000) {
                made.lines.append(longLine);
            }
        }
        return made;
    }();
    return built;
}

const NamingRule& dateRule() {
    static const NamingRule rule;
    return rule;
}

void extractNamesOverMail(benchmark::State& state) {
    const Mail& text = mail();
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString& line : text.lines) {
            found += extractNames(line, dateRule(), false, false).size();
        }
        benchmark::DoNotOptimize(found);
        state.counters["names"] = static_cast<double>(found);
    }
    state.counters["lines"] = static_cast<double>(text.lines.size());
}

// The engine's own expressions for the same call, each scanned once over every line, with no
// bookkeeping: what the stages cost at the least.
void floorOverMail(benchmark::State& state) {
    const Mail& text = mail();
    const auto rule = name_patterns::compiledRule(name_patterns::ruleShape(dateRule()),
                                                  name_patterns::Compilation::cached);
    const icu::RegexPattern& fullName = rule->fullName->compiled();
    std::vector<const icu::RegexPattern*> patterns;
    for (const auto& exact : rule->exactForms) {
        patterns.push_back(&exact->compiled());
    }
    patterns.push_back(&rule->bareNumbers->compiled());
    patterns.push_back(&rule->longToken->compiled());
    // One matcher per expression, reset for every line, as the engine keeps them.
    std::vector<std::unique_ptr<icu::RegexMatcher>> matchers;
    for (const icu::RegexPattern* pattern : patterns) {
        UErrorCode status = U_ZERO_ERROR;
        matchers.emplace_back(pattern->matcher(status));
    }
    UErrorCode created = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> fullNameMatcher(fullName.matcher(created));
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString& line : text.lines) {
            const icu::UnicodeString input(false, reinterpret_cast<const UChar*>(line.utf16()),
                                           static_cast<int32_t>(line.size()));
            for (const auto& matcher : matchers) {
                UErrorCode status = U_ZERO_ERROR;
                matcher->reset(input);
                while (matcher->find(status) && U_SUCCESS(status)) {
                    ++found;
                }
            }
            // Full names are sought where the engine seeks them, near periods.
            for (const TextRange& window : name_patterns::fullNameWindows(line)) {
                UErrorCode status = U_ZERO_ERROR;
                fullNameMatcher->reset(input);
                fullNameMatcher->region(window.start, window.end(), status);
                fullNameMatcher->useTransparentBounds(true);
                fullNameMatcher->useAnchoringBounds(false);
                while (fullNameMatcher->find(status) && U_SUCCESS(status)) {
                    ++found;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

// A recognised page: file names as read, look-alike letters, glued extensions, bare numbers.
const QStringList& recognisedPage() {
    static const QStringList page = [] {
        QStringList lines;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> serial(1, 9999);
        const std::vector<const char*> shapes{"IMG_%1.JPG",        "DSC_%1",    "P100%1",
                                              "_DSC%1.ARW",        "IMG_%1jpg", "%1",
                                              "lMG_%1 and IMG_%1", "No. %1"};
        for (int i = 0; i < 1000; ++i) {
            QString line = QString::fromLatin1(shapes[static_cast<size_t>(i) % shapes.size()]);
            while (line.contains(QStringLiteral("%1"))) {
                line.replace(line.indexOf(QStringLiteral("%1")), 2,
                             QStringLiteral("%1").arg(serial(random), 4, 10, QLatin1Char('0')));
            }
            lines.append(line);
        }
        return lines;
    }();
    return page;
}

NamingRule cameraRule() {
    NamingRule rule;
    rule.profile = NameProfile::camera;
    rule.caseSensitive = false;
    return rule;
}

void recognisedPage(benchmark::State& state, name_patterns::Compilation compilation,
                    qsizetype lines) {
    const name_patterns::RuleShape shape = name_patterns::ruleShape(cameraRule());
    name_patterns::compiledRule(shape, name_patterns::Compilation::cached);  // warm
    for (auto _ : state) {
        qsizetype found = 0;
        for (qsizetype i = 0; i < lines; ++i) {
            const auto rule = name_patterns::compiledRule(shape, compilation);
            found += name_patterns::extractNames(recognisedPage().at(i), *rule, true, true).size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["page lines"] = static_cast<double>(lines);
}

void pageWithCache(benchmark::State& state) {
    recognisedPage(state, name_patterns::Compilation::cached, 1000);
}

// Compiling costs so much more than matching that a fiftieth of the page gives the figure per line.
void pageCompilingEveryCall(benchmark::State& state) {
    recognisedPage(state, name_patterns::Compilation::everyCall, 20);
}

void entriesAndRows(benchmark::State& state) {
    SelectionSource source;
    std::mt19937 random(3);
    for (int i = 0; i < 50000; ++i) {
        TextRecord record;
        record.text = test::randomDateName(random) + QStringLiteral(".jpg");
        source.records.append(record);
    }
    for (auto _ : state) {
        const QList<NameEntry> entries = makeEntries(source, dateRule());
        const QList<NameRow> rows = nameRows(entries, true);
        benchmark::DoNotOptimize(rows.size());
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}

// Keeps the time of each benchmark for the figures printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The two page runs are compared per line.
                const auto lines = run.counters.find("page lines");
                const double perRun =
                    lines == run.counters.end() ? 1.0 : static_cast<double>(lines->second);
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / perRun;
            }
        }
    }
    std::map<std::string, double> seconds;
};

}  // namespace

BENCHMARK(extractNamesOverMail)->Unit(benchmark::kMillisecond);
BENCHMARK(floorOverMail)->Unit(benchmark::kMillisecond);
BENCHMARK(pageWithCache)->Unit(benchmark::kMillisecond);
BENCHMARK(pageCompilingEveryCall)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(entriesAndRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const char* name) {
        const auto found = reporter.seconds.find(name);
        return found == reporter.seconds.end() ? 0.0 : found->second;
    };
    if (time("pageWithCache") > 0 && time("pageCompilingEveryCall") > 0) {
        std::printf("cache speedup: %.1f\n",
                    time("pageCompilingEveryCall") / time("pageWithCache"));
    }
    if (time("floorOverMail") > 0 && time("extractNamesOverMail") > 0) {
        std::printf("ratio: %.2f\n", time("extractNamesOverMail") / time("floorOverMail"));
    }
    benchmark::Shutdown();
    return 0;
}
