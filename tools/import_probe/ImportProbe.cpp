// Runs an import the way the application does and prints what it found, one entry a line:
// the name, a tab, "review" or "sure", a tab, the page.
//
//   import_probe --profile date|camera|custom|extensionOnly [--templates T] [--case-sensitive]
//                [--dropped] [--in-process] FILE-OR-FOLDER...
//
// PDFs and images are read in reader processes, as the application reads them; --in-process
// reads them in this process instead, for comparison, on one recognition thread as the readers
// recognise.

#include <cstdio>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>

#include "import/ImportItems.h"
#include "import/reader/ReaderImport.h"
#include "import/recognition/RecognitionThreads.h"
#include "import/recognition/TextRecognizer.h"
#include "platform/SystemError.h"
#include "records/AppFailure.h"

using namespace korvane;

namespace {

void printLine(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

}  // namespace

int main(int argc, char** argv) {
    restartWithOneRecognitionThread(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Imports selects as the application does and lists the names.");
    parser.addHelpOption();
    const QCommandLineOption profileOption("profile", "date, camera, custom or extensionOnly.",
                                           "profile");
    const QCommandLineOption templatesOption("templates", "The formats of a custom rule.",
                                             "templates");
    const QCommandLineOption caseOption("case-sensitive", "Compare names with their letter case.");
    const QCommandLineOption droppedOption(
        "dropped", "Import as dropped items: JPEG files give their names instead of being read.");
    const QCommandLineOption inProcessOption(
        "in-process", "Read PDFs and images in this process instead of in reader processes.");
    parser.addOptions({profileOption, templatesOption, caseOption, droppedOption, inProcessOption});
    parser.addPositionalArgument("items", "Files or folders to import.", "FILE-OR-FOLDER...");
    parser.process(application);

    const std::optional<NameProfile> profile = nameProfileFromText(parser.value(profileOption));
    if (!parser.isSet(profileOption) || !profile || parser.positionalArguments().isEmpty()) {
        printLine(stderr, parser.helpText());
        return 2;
    }
    NamingRule rule;
    rule.profile = *profile;
    if (parser.isSet(templatesOption)) {
        rule.templates = parser.value(templatesOption);
    }
    rule.caseSensitive = parser.isSet(caseOption);

    QList<QUrl> items;
    for (const QString& argument : parser.positionalArguments()) {
        items.append(QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()));
    }
    try {
        ImportService::ReaderSettings readers;
        readers.readerPath = QStringLiteral(KORVANE_READER_PATH);
        const bool dropped = parser.isSet(droppedOption);
        const ImportResult result =
            parser.isSet(inProcessOption)
                ? ImportService::importItems(items, rule, dropped)
                : ImportService::importItemsInReaders(items, rule, dropped, readers);
        for (const NameEntry& entry : result.entries) {
            printLine(stdout, QStringLiteral("%1\t%2\t%3")
                                  .arg(entry.name, entry.needsReview ? "review" : "sure")
                                  .arg(entry.page));
        }
        for (const SelectionSource& source : result.sources) {
            for (const QString& notice : source.notices) {
                printLine(stderr, source.label + QStringLiteral(": ") + notice);
            }
        }
    } catch (const AppFailure& failure) {
        printLine(stderr, failure.message());
        return 1;
    } catch (const SystemError& error) {
        printLine(stderr, error.description());
        return 1;
    } catch (const std::exception& error) {
        printLine(stderr, QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}
