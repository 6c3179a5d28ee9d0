#include "platform/AtomicWriter.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace korvane {

int FileOperations::createExclusive(const QByteArray& path, int mode) {
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

long FileOperations::write(int descriptor, const char* data, unsigned long size) {
    return ::write(descriptor, data, size);
}

int FileOperations::sync(int descriptor) {
    return ::fsync(descriptor);
}

int FileOperations::close(int descriptor) {
    return ::close(descriptor);
}

int FileOperations::rename(const QByteArray& from, const QByteArray& to) {
    return ::rename(from.constData(), to.constData());
}

int FileOperations::openFolder(const QByteArray& path) {
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileOperations::syncFolder(int descriptor) {
    return ::fsync(descriptor);
}

int FileOperations::unlink(const QByteArray& path) {
    return ::unlink(path.constData());
}

FileOperations& systemFileOperations() {
    static FileOperations operations;
    return operations;
}

namespace {

// Leaves room for the random part within the 255 bytes most file systems allow for a name.
constexpr qsizetype maximumEmbeddedNameBytes = 200;
constexpr int attemptsAtUniqueName = 16;

QString embeddedName(QString name) {
    while (name.toUtf8().size() > maximumEmbeddedNameBytes) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return name;
}

constexpr qsizetype randomHexDigits = 16;

QString temporaryPrefix(const QString& targetName) {
    return u'.' + embeddedName(targetName) + u'.';
}

constexpr QLatin1StringView temporarySuffix(".tmp");

QString randomHex() {
    return QString::number(QRandomGenerator::global()->generate64(), 16)
        .rightJustified(randomHexDigits, u'0');
}

AtomicWriteFailure failure(AtomicWriteStep step, int errorNumber, const QString& fileName) {
    return {step, errorNumber,
            fileName + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errorNumber))};
}

}  // namespace

std::optional<AtomicWriteFailure> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                                      FileOperations& operations) {
    const QFileInfo target(path);
    const QString fileName = target.fileName();
    if (fileName.isEmpty()) {
        return failure(AtomicWriteStep::create, EISDIR, path);
    }
    const QString folder = target.path();
    const QByteArray targetPath = QFile::encodeName(path);

    QByteArray temporaryPath;
    int descriptor = -1;
    for (int attempt = 0; attempt < attemptsAtUniqueName && descriptor < 0; ++attempt) {
        const QString temporaryName = temporaryPrefix(fileName) + randomHex() + temporarySuffix;
        temporaryPath = QFile::encodeName(folder + u'/' + temporaryName);
        descriptor = operations.createExclusive(temporaryPath, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        return failure(AtomicWriteStep::create, errno, fileName);
    }

    // Everything up to the rename must leave the target alone and take the temporary file away.
    const auto abandon = [&](AtomicWriteStep step, int errorNumber, bool stillOpen) {
        if (stillOpen) {
            operations.close(descriptor);
        }
        operations.unlink(temporaryPath);
        return failure(step, errorNumber, fileName);
    };

    qsizetype written = 0;
    while (written < bytes.size()) {
        const long chunk = operations.write(descriptor, bytes.constData() + written,
                                            static_cast<unsigned long>(bytes.size() - written));
        if (chunk < 0 && errno == EINTR) {
            continue;
        }
        if (chunk <= 0) {
            // A write that makes no progress would otherwise loop for ever.
            return abandon(AtomicWriteStep::write, chunk < 0 ? errno : EIO, true);
        }
        written += chunk;
    }
    if (operations.sync(descriptor) != 0) {
        return abandon(AtomicWriteStep::sync, errno, true);
    }
    // A failed close can mean the data never reached the file (NFS reports errors only there).
    if (operations.close(descriptor) != 0) {
        return abandon(AtomicWriteStep::close, errno, false);
    }
    if (operations.rename(temporaryPath, targetPath) != 0) {
        return abandon(AtomicWriteStep::rename, errno, false);
    }

    const int folderDescriptor = operations.openFolder(QFile::encodeName(folder));
    if (folderDescriptor < 0) {
        return failure(AtomicWriteStep::syncFolder, errno, fileName);
    }
    const int synced = operations.syncFolder(folderDescriptor);
    const int syncError = errno;
    operations.close(folderDescriptor);
    // Some file systems cannot flush a folder at all; the rename is then as durable as it gets.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP) {
        return failure(AtomicWriteStep::syncFolder, syncError, fileName);
    }
    return std::nullopt;
}

bool isAtomicWriteTemporaryName(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("^\\..*\\.[0-9a-f]{16}\\.tmp$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(fileName).hasMatch();
}

bool isAtomicWriteTemporaryNameFor(const QString& fileName, const QString& targetName) {
    const QString prefix = temporaryPrefix(targetName);
    if (fileName.size() != prefix.size() + randomHexDigits + temporarySuffix.size() ||
        !fileName.startsWith(prefix) || !fileName.endsWith(temporarySuffix)) {
        return false;
    }
    for (qsizetype index = prefix.size(); index < prefix.size() + randomHexDigits; ++index) {
        const char16_t c = fileName.at(index).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace korvane
