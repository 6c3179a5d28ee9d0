/*
 * Prepares the reader double for a test: script stores its answers as JSON next to a link to the
 * program, settings points the import at that link, and unreadable gives the message to expect
 * when a reader fails.
 */
#include "tests/import/ReaderTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "records/Localization.h"
#include "tests/support/TestFolders.h"

namespace korvane::test {

using std::chrono::milliseconds;

ImportService::ReaderSettings settings(const QString& reader) {
    ImportService::ReaderSettings result;
    result.readerPath = reader;
    result.readers = 2;
    result.openDeadline = milliseconds(3000);
    result.pageProcessorDeadline = milliseconds(3000);
    result.pageWallDeadline = milliseconds(3000);
    return result;
}

QString scriptedReader() {
    return testPath(QStringLiteral("reader/korvane-reader-double"));
}

void script(const QJsonObject& pages) {
    writeTestFile("reader/reader-script.json", QJsonDocument(pages).toJson());
    // A link that is already there stays, as QFile::link does not overwrite. A test can therefore
    // call this again to change just the answers.
    QFile::link(QStringLiteral(KORVANE_READER_DOUBLE_PATH), scriptedReader());
}

QJsonObject page(const QStringList& lines, int delay, const QString& failure) {
    QJsonObject object{{"lines", QJsonArray::fromStringList(lines)}, {"delay", delay}};
    // The key is left out, not stored empty, when the page is to be read normally.
    if (!failure.isEmpty()) {
        object.insert("failure", failure);
    }
    return object;
}

QString unreadable(const QString& name) {
    return localized(
        "「{0}」を読み取れませんでした。ファイルが壊れているか、読み取りに時間がかかりすぎます。",
        name);
}

}  // namespace korvane::test
