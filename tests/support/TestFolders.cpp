#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvane::test {

namespace {
QString& currentFolder() {
    static QString folder;
    return folder;
}
}  // namespace

void setTestFolder(const QString& folder) {
    currentFolder() = folder;
}

QString testFolder() {
    return currentFolder();
}

QString testPath(const QString& relative) {
    return QDir(testFolder()).filePath(relative);
}

QString writeTestFile(const QString& relative, const QByteArray& bytes) {
    const QString path = testPath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

}  // namespace korvane::test
