#include "platform/FileSystemInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace korvane {

namespace {

bool pathIsUnder(const QString& path, const QString& mountPoint) {
    if (mountPoint == QStringLiteral("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

class MountTableFileSystemInfo final : public FileSystemInfo {
public:
    bool isLocalFolder(const QString& path) const override {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !QFileInfo(canonical).isDir()) {
            return false;
        }
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (!table.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QString type = mountTypeForPath(QString::fromUtf8(table.readAll()), canonical);
        return !type.isEmpty() && !isNetworkFileSystemType(type);
    }
};

}  // namespace

QString unescapeMountPath(const QString& field) {
    QString result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result += QChar(code);
                i += 3;
                continue;
            }
        }
        result += field.at(i);
    }
    return result;
}

QString mountTypeForPath(const QString& mountInfo, const QString& path) {
    QString bestType;
    qsizetype bestLength = -1;
    // Later lines win among equal mount points: a mount stacked on another hides it.
    for (const QString& line : mountInfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        const qsizetype separator = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || separator < 6 || separator + 1 >= fields.size()) {
            continue;
        }
        const QString mountPoint = unescapeMountPath(fields.at(4));
        if (!pathIsUnder(path, mountPoint) || mountPoint.size() < bestLength) {
            continue;
        }
        bestLength = mountPoint.size();
        bestType = fields.at(separator + 1);
    }
    return bestType;
}

bool isNetworkFileSystemType(const QString& type) {
    static const QStringList networkTypes{
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("9p"),
        QStringLiteral("afs"),
        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),
        QStringLiteral("gfs2"),
        QStringLiteral("ocfs2"),
        QStringLiteral("davfs"),
        QStringLiteral("ncpfs"),
        QStringLiteral("coda"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.gcsfuse"),
        QStringLiteral("fuse.glusterfs"),
        QStringLiteral("fuse.cephfs"),
        QStringLiteral("fuse.curlftpfs"),
        QStringLiteral("fuse.onedriver"),
        QStringLiteral("fuse.google-drive-ocamlfuse"),
        QStringLiteral("fuse.dropbox"),
        QStringLiteral("fuse.smbnetfs"),
        QStringLiteral("fuse.gvfsd-fuse"),
    };
    return networkTypes.contains(type);
}

std::shared_ptr<FileSystemInfo> makeMountTableFileSystemInfo() {
    return std::make_shared<MountTableFileSystemInfo>();
}

}  // namespace korvane
