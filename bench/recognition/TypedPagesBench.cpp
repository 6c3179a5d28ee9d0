// How typed PDF pages read: each page rendered and recognised as the import does, its
// recognised names compared with its own text's. Prints, for the layouts clients use and for
// two generated 150-page lists, the pages that would get the page notice (with the names only one
// reading has), recognised names that are not of the rule's form, and the processor seconds a
// page takes (render and recognition, one thread a page).

#include <time.h>

#include <cstdio>
#include <numeric>
#include <random>

#include <QGuiApplication>
#include <QSet>
#include <QtConcurrent>

#include "bench/recognition/ListImages.h"
#include "import/PdfFile.h"
#include "import/PdfPages.h"
#include "import/TextLines.h"
#include "import/recognition/TextRecognition.h"
#include "import/recognition/TextRecognizer.h"
#include "names/NameEngine.h"
#include "tests/support/documents/TypedPages.h"

using namespace korvane;

namespace {

constexpr int listPages = 150;
constexpr int linesPerPage = 30;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

QSet<QString> keysOf(const QStringList& lines, const NamingRule& rule, bool ocr) {
    QSet<QString> keys;
    for (const QString& line : lines) {
        for (const ExtractedName& name : extractNames(line, rule, ocr, ocr)) {
            keys.insert(nameKey(name.name, rule.caseSensitive));
        }
    }
    return keys;
}

struct PageOutcome {
    bool notice = false;
    QStringList onlyInText;
    QStringList onlyRecognised;
    QStringList offRule;  // recognised names that are not of the rule's form
    QStringList recognisedLines;
    double seconds = 0;
};

// The page read as the import reads it, with both key sets kept to show where they differ.
PageOutcome readPage(const QByteArray& bytes, int index, const NamingRule& rule) {
    const double start = threadSeconds();
    const PdfFile file(bytes);
    const PdfPage page{file, index};
    const QImage rendered = file.renderPage(index, ImportService::pageRenderSize(page));
    const QList<TextRecord> recognised =
        ImportService::recognizeText(rendered, index + 1, rule, threadTextRecognizer());
    PageOutcome outcome;
    outcome.seconds = threadSeconds() - start;
    QStringList lines;
    for (const TextRecord& record : recognised) {
        lines.append(record.text);
        for (const ExtractedName& name : extractNames(record.text, rule, true, true)) {
            if (!ruleMatches(name.name, rule)) {
                outcome.offRule.append(
                    QStringLiteral("\"%1\" in \"%2\"").arg(name.name, record.text));
            }
        }
    }
    const QSet<QString> textKeys = keysOf(splitAtNewlines(file.pageText(index)), rule, false);
    const QSet<QString> recognisedKeys = keysOf(lines, rule, true);
    outcome.notice = !textKeys.isEmpty() && !recognisedKeys.isEmpty() && textKeys != recognisedKeys;
    outcome.onlyInText = QStringList((textKeys - recognisedKeys).values());
    outcome.onlyRecognised = QStringList((recognisedKeys - textKeys).values());
    outcome.onlyInText.sort();
    outcome.onlyRecognised.sort();
    outcome.recognisedLines = lines;
    return outcome;
}

QString differences(const PageOutcome& o) {
    QString text;
    if (!o.onlyInText.isEmpty()) {
        text += QStringLiteral(" only in the text: ") + o.onlyInText.join(QLatin1Char(' '));
    }
    if (!o.onlyRecognised.isEmpty()) {
        text += QStringLiteral(" only recognised: ") + o.onlyRecognised.join(QLatin1Char(' '));
    }
    if (!o.offRule.isEmpty()) {
        text += QStringLiteral(" off the rule: ") + o.offRule.join(QLatin1Char(' '));
    }
    // KORVANE_BENCH_SHOW=1 shows what was read.
    if (qEnvironmentVariableIntValue("KORVANE_BENCH_SHOW") == 1) {
        text += QStringLiteral("\n    read: ") + o.recognisedLines.join(QStringLiteral(" | "));
    }
    return text;
}

std::vector<PageOutcome> readAll(const QByteArray& bytes, int pages, const NamingRule& rule) {
    std::vector<int> indices(static_cast<size_t>(pages));
    std::iota(indices.begin(), indices.end(), 0);
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    return QtConcurrent::blockingMapped<std::vector<PageOutcome>>(
        &pool, indices, [&](int index) { return readPage(bytes, index, rule); });
}

QByteArray generatedList(bool sequential) {
    std::mt19937 random(42);
    std::vector<QStringList> pages;
    int serial = 1;
    for (int page = 0; page < listPages; ++page) {
        const bench::GeneratedList list =
            bench::generateList(NameProfile::date, false, linesPerPage, random);
        QStringList lines = list.lines;
        if (sequential) {
            // The same lines with the names of one day, numbered on.
            qsizetype line = 0;
            for (const QString& name : list.names) {
                while (!lines[line].contains(name)) {
                    ++line;
                }
                const qsizetype at = lines[line].indexOf(name);
                lines[line].replace(
                    at, name.size(),
                    QStringLiteral("_0928_%1").arg(serial++, 4, 10, QLatin1Char('0')));
            }
        }
        pages.push_back(lines);
    }
    return test::typedPdf(pages, {.pointSize = 12, .firstBaseline = 70, .lineStep = 24});
}

void reportList(const char* what, const QByteArray& bytes, const NamingRule& rule) {
    const std::vector<PageOutcome> outcomes = readAll(bytes, listPages, rule);
    int notices = 0;
    int offRule = 0;
    double seconds = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const PageOutcome& o = outcomes[i];
        seconds += o.seconds;
        offRule += static_cast<int>(o.offRule.size());
        if (o.notice || !o.offRule.isEmpty()) {
            std::printf("  page %zu:%s%s\n", i + 1, o.notice ? " notice," : "",
                        qPrintable(differences(o)));
        }
        notices += o.notice ? 1 : 0;
    }
    std::printf("%s: pages with the notice: %d of %d, names off the rule: %d, %.3f s a page\n",
                what, notices, listPages, offRule, seconds / listPages);
}

void reportLayouts(const NamingRule& rule) {
    struct Variant {
        const char* name;
        bool expectNotice;
    };
    double seconds = 0;
    int pages = 0;
    int wrong = 0;
    for (const test::TypedPage& page : test::typedPages()) {
        const QString missing = page.names.value(page.names.size() / 2);
        QString offByOne = missing;
        offByOne[offByOne.size() - 1] = offByOne.back() == QLatin1Char('9')
                                            ? QLatin1Char('0')
                                            : QChar(offByOne.back().unicode() + 1);
        const std::pair<Variant, std::vector<test::DrawnWord>> variants[] = {
            {{"as typed", false}, {}},
            {{"one name only drawn", true}, {{missing, {}}}},
            {{"one drawn name a digit off its text", true}, {{offByOne, missing}}},
        };
        for (const auto& [variant, drawn] : variants) {
            test::TypedPdfLayout layout = page.layout;
            layout.drawnWords = drawn;
            QStringList lines = page.lines;
            if (!drawn.empty() && !drawn.front().text.isEmpty()) {
                lines.replaceInStrings(missing, offByOne);
            }
            const PageOutcome o = readPage(test::typedPdf({lines}, layout), 0, rule);
            seconds += o.seconds;
            ++pages;
            const bool right = o.notice == variant.expectNotice && o.offRule.isEmpty();
            wrong += right ? 0 : 1;
            std::printf("  %s, %s: %s%s%s\n", page.layoutName, variant.name,
                        o.notice ? "notice" : "no notice", right ? "" : "  <- wrong,",
                        qPrintable(differences(o)));
        }
    }
    std::printf("layouts: %d of %d pages read wrong, %.3f s a page\n", wrong, pages,
                seconds / pages);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    NamingRule rule;
    rule.profile = NameProfile::date;
    reportLayouts(rule);
    reportList("random days", generatedList(false), rule);
    reportList("one day numbered on", generatedList(true), rule);
    return 0;
}
