#include "workspace/RawFolderListing.h"

#include <QDir>
#include <QFileInfo>

namespace korvane {

std::optional<QString> relativePathBelow(const QString& folder, const QString& file) {
    if (!QDir::isAbsolutePath(folder) || !QDir::isAbsolutePath(file)) {
        return std::nullopt;
    }
    const QString base = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(file);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!path.startsWith(prefix) || path.size() == prefix.size()) {
        return std::nullopt;
    }
    return path.mid(prefix.size());
}

QList<ReferenceFile> referenceFiles(const QString& folder, const QList<QUrl>& files) {
    QList<ReferenceFile> references;
    references.reserve(files.size());
    for (const QUrl& url : files) {
        const QString path = url.toLocalFile();
        if (const std::optional<QString> relative = relativePathBelow(folder, path)) {
            references.append(ReferenceFile{QFileInfo(path).fileName(), *relative});
        }
    }
    return references;
}

QString folderDisplayName(const QString& folder) {
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

}  // namespace korvane
