#include "workspace/PluginFolderCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include "platform/SystemError.h"

namespace korvane {

namespace {

void collectEntries(const QString& root, const QString& relative, QHash<QString, QString>& files,
                    QSet<QString>& folders, bool& foreign) {
    const QDir folder(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path =
            relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink()) {
            foreign = true;
        } else if (entry.isDir()) {
            folders.insert(path);
            collectEntries(root, path, files, folders, foreign);
        } else if (entry.isFile()) {
            files.insert(path, entry.absoluteFilePath());
        } else {
            foreign = true;
        }
        if (foreign) {
            return;
        }
    }
}

QSet<QString> parentFolders(const QList<PluginFile>& files) {
    QSet<QString> folders;
    for (const PluginFile& file : files) {
        QString path = file.relativePath;
        for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = path.lastIndexOf(QLatin1Char('/'))) {
            path.truncate(slash);
            folders.insert(path);
        }
    }
    return folders;
}

std::optional<QString> writeNewFile(const QString& path, const QByteArray& bytes) {
    const QByteArray encoded = QFile::encodeName(path);
    const int descriptor =
        ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return SystemError(errno, QFileInfo(path).fileName()).description();
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.constData() + written,
                                     static_cast<size_t>(bytes.size() - written));
        if (step < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int failure = errno;
            ::close(descriptor);
            return SystemError(failure, QFileInfo(path).fileName()).description();
        }
        written += step;
    }
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        return SystemError(errno, QFileInfo(path).fileName()).description();
    }
    return std::nullopt;
}

std::optional<QString> makeFolder(const QString& path) {
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0) {
        return SystemError(errno, QFileInfo(path).fileName()).description();
    }
    return std::nullopt;
}

std::optional<QString> fillFolder(const QString& root, const QList<PluginFile>& files) {
    QStringList folders = parentFolders(files).values();
    // Parents before their children.
    std::sort(folders.begin(), folders.end());
    for (const QString& folder : folders) {
        if (const std::optional<QString> failure = makeFolder(root + QLatin1Char('/') + folder)) {
            return failure;
        }
    }
    for (const PluginFile& file : files) {
        if (const std::optional<QString> failure =
                writeNewFile(root + QLatin1Char('/') + file.relativePath, file.bytes)) {
            return failure;
        }
    }
    return std::nullopt;
}

bool isPlainRelativePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) {
        return false;
    }
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool folderMatchesPlugin(const QString& path, const QList<PluginFile>& files) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    QHash<QString, QString> found;
    QSet<QString> folders;
    bool foreign = false;
    collectEntries(path, QString(), found, folders, foreign);
    if (foreign || found.size() != files.size() || folders != parentFolders(files)) {
        return false;
    }
    for (const PluginFile& file : files) {
        const auto entry = found.constFind(file.relativePath);
        if (entry == found.cend()) {
            return false;
        }
        QFile existing(*entry);
        if (existing.size() != file.bytes.size() || !existing.open(QIODevice::ReadOnly) ||
            existing.readAll() != file.bytes) {
            return false;
        }
    }
    return true;
}

std::optional<QString> copyPluginFolder(const QString& parent, const QString& name,
                                        const QList<PluginFile>& files) {
    for (const PluginFile& file : files) {
        if (!isPlainRelativePath(file.relativePath)) {
            return SystemError(EINVAL, file.relativePath).description();
        }
    }
    const QString temporary = parent + QStringLiteral("/.") + name + QStringLiteral(".tmp-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (const std::optional<QString> failure = makeFolder(temporary)) {
        return failure;
    }
    std::optional<QString> failure = fillFolder(temporary, files);
    if (!failure) {
        const QByteArray from = QFile::encodeName(temporary);
        const QByteArray to = QFile::encodeName(parent + QLatin1Char('/') + name);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) !=
            0) {
            failure = SystemError(errno, name).description();
        }
    }
    if (failure) {
        // Only what was made above is in there; removing it follows no link.
        QDir(temporary).removeRecursively();
    }
    return failure;
}

}  // namespace korvane
