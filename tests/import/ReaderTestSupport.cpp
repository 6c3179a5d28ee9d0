#include "tests/import/ReaderTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>

#include "records/Localization.h"
#include "tests/support/TestFolders.h"

namespace korvane::test {

using std::chrono::milliseconds;

ImportService::ReaderSettings settings(const char* reader) {
    ImportService::ReaderSettings result;
    result.readerPath = QString::fromUtf8(reader);
    result.readers = 2;
    result.openDeadline = milliseconds(3000);
    result.pageProcessorDeadline = milliseconds(3000);
    result.pageWallDeadline = milliseconds(3000);
    return result;
}

void script(const QJsonObject& pages) {
    const QString path = writeTestFile("reader-script.json", QJsonDocument(pages).toJson());
    qputenv("KORVANE_READER_DOUBLE_SCRIPT", QFile::encodeName(path));
}

QJsonObject page(const QStringList& lines, int delay, const QString& failure) {
    QJsonObject object{{"lines", QJsonArray::fromStringList(lines)}, {"delay", delay}};
    if (!failure.isEmpty()) {
        object.insert("failure", failure);
    }
    return object;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

QString unreadable(const QString& name) {
    return localized(
        "「{0}」を読み取れませんでした。ファイルが壊れているか、読み取りに時間がかかりすぎます。",
        name);
}

}  // namespace korvane::test
