#include "store/StoreFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "files/BoundedFiles.h"

#include "platform/AtomicWriter.h"
#include "platform/Descriptor.h"
#include "platform/SystemError.h"

namespace korvane::storefiles {

namespace {

[[noreturn]] void failWithError(int errorNumber, const QString& path) {
    throw SystemError(errorNumber, QFileInfo(path).fileName());
}

void copyRegularFile(const QByteArray& from, const QByteArray& to, const QString& toPath) {
    Descriptor source(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0) {
        failWithError(errno, QFile::decodeName(from));
    }
    struct stat status {};
    if (::fstat(source.get(), &status) != 0) {
        failWithError(errno, QFile::decodeName(from));
    }
    if (!S_ISREG(status.st_mode)) {
        failWithError(EINVAL, QFile::decodeName(from));
    }
    Descriptor target(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             status.st_mode & 07777));
    if (target.get() < 0) {
        failWithError(errno, toPath);
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWithError(errno, QFile::decodeName(from));
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target.get(), buffer.data() + done, got - done);
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                failWithError(errno, toPath);
            }
            done += put;
        }
    }
    if (::fsync(target.get()) != 0 || target.release() != 0) {
        failWithError(errno, toPath);
    }
}

}  // namespace

QByteArray readNoFollow(const QString& path, qint64 limit) {
    return ImportService::readFile(QUrl::fromLocalFile(path), limit);
}

void readNoFollowInto(const QString& path, qint64 limit, QByteArray& buffer) {
    ImportService::readFileInto(QUrl::fromLocalFile(path), limit, buffer);
}

bool entryExists(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool isLink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

QString resolvedPath(const QString& path) {
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) == nullptr) {
        return {};
    }
    return QFile::decodeName(resolved);
}

void copyEntryWithoutFollowing(const QString& fromPath, const QString& toPath) {
    const QByteArray from = QFile::encodeName(fromPath);
    const QByteArray to = QFile::encodeName(toPath);
    struct stat status {};
    if (::lstat(from.constData(), &status) != 0) {
        failWithError(errno, fromPath);
    }
    if (S_ISLNK(status.st_mode)) {
        std::vector<char> target(static_cast<size_t>(status.st_size > 0 ? status.st_size : 0) +
                                 PATH_MAX + 1);
        const ssize_t length = ::readlink(from.constData(), target.data(), target.size() - 1);
        if (length < 0) {
            failWithError(errno, fromPath);
        }
        target[static_cast<size_t>(length)] = '\0';
        if (::symlink(target.data(), to.constData()) != 0) {
            failWithError(errno, toPath);
        }
        return;
    }
    if (S_ISFIFO(status.st_mode)) {
        if (::mkfifo(to.constData(), status.st_mode & 07777) != 0) {
            failWithError(errno, toPath);
        }
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        failWithError(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, fromPath);
    }
    copyRegularFile(from, to, toPath);
}

void removeLeftOverTemporaryFiles(const QString& folder, const QStringList& targetNames) {
    const int folderDescriptor = ::open(QFile::encodeName(folder).constData(),
                                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderDescriptor < 0) {
        return;
    }
    DIR* listing = ::fdopendir(folderDescriptor);
    if (listing == nullptr) {
        ::close(folderDescriptor);
        return;
    }
    // Collected first and removed afterwards, since a folder changed while it is read may
    // show an entry twice or not at all.
    std::vector<QByteArray> leftOver;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        for (const QString& target : targetNames) {
            if (isAtomicWriteTemporaryNameFor(name, target)) {
                leftOver.emplace_back(entry->d_name);
                break;
            }
        }
    }
    for (const QByteArray& name : leftOver) {
        struct stat status {};
        if (::fstatat(folderDescriptor, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(folderDescriptor, name.constData(), 0);
        }
    }
    ::closedir(listing);
}

}  // namespace korvane::storefiles
