#include "files/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/coll.h>
#include <QFile>

#include "files/BoundedFiles.h"
#include "platform/SystemError.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

struct FolderToVisit {
    QByteArray path;
    dev_t device;
    ino_t inode;
};

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using OpenFolder = std::unique_ptr<DIR, FolderCloser>;

// Opens a folder found while listing. It is opened by path without following a link at its
// last component, then compared with what the listing saw, so that a folder swapped for a link
// further up meanwhile is not entered either.
OpenFolder openListedFolder(const FolderToVisit& folder) {
    const int descriptor =
        ::open(folder.path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_dev != folder.device ||
        status.st_ino != folder.inode) {
        ::close(descriptor);
        errno = ENOENT;
        return nullptr;
    }
    DIR* opened = ::fdopendir(descriptor);
    if (!opened) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return OpenFolder(opened);
}

bool isCaptureOneFolder(const char* name) {
    return std::any_of(std::begin(captureOneFolderNames), std::end(captureOneFolderNames),
                       [name](const char* skipped) { return std::strcmp(name, skipped) == 0; });
}

QString lowerCasedExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1).toLower() : QString();
}

[[noreturn]] void failEnumeration(const QByteArray& path, int errorNumber) {
    const QString description = SystemError(errorNumber, QFile::decodeName(path)).description();
    throw AppFailure(
        localized("読めない場所があるため、途中のリストは追加しませんでした。\n{0}", description));
}

}  // namespace

namespace ImportService {

QList<QUrl> scanFolder(const QUrl& folder, const QSet<QString>& extensions) {
    checkFolder(folder);
    QByteArray rootPath = *fileSystemPath(folder);
    while (rootPath.size() > 1 && rootPath.endsWith('/')) {
        rootPath.chop(1);
    }

    struct stat rootStatus {};
    OpenFolder root;
    if (::lstat(rootPath.constData(), &rootStatus) == 0) {
        root = openListedFolder({rootPath, rootStatus.st_dev, rootStatus.st_ino});
    }
    if (!root) {
        throw AppFailure(
            localized("フォルダを読み取れません。アクセスできるフォルダを選び直してください。"));
    }

    QList<QUrl> files;
    std::vector<FolderToVisit> pending;
    const QByteArray separator = rootPath == "/" ? QByteArray() : QByteArray("/");
    FolderToVisit current{rootPath, rootStatus.st_dev, rootStatus.st_ino};
    OpenFolder open = std::move(root);
    for (;;) {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(open.get());
            if (!entry) {
                if (errno != 0) {
                    failEnumeration(current.path, errno);
                }
                break;
            }
            const char* name = entry->d_name;
            // Hidden items, "." and ".." among them.
            if (name[0] == '.') {
                continue;
            }
            struct stat status {};
            if (::fstatat(::dirfd(open.get()), name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                throw SystemError(errno, QFile::decodeName(current.path + '/' + name));
            }
            const QByteArray path = current.path + separator + name;
            switch (status.st_mode & S_IFMT) {
                case S_IFDIR:
                    if (!isCaptureOneFolder(name)) {
                        pending.push_back({path, status.st_dev, status.st_ino});
                    }
                    break;
                case S_IFREG: {
                    const QString fileName = QFile::decodeName(name);
                    if (!extensions.contains(lowerCasedExtension(fileName))) {
                        break;
                    }
                    if (files.size() >= maximumListedFiles) {
                        throw AppFailure(localized(
                            "一度に照合できる写真は10万件までです。フォルダを分けて指定してください。"));
                    }
                    files.append(QUrl::fromLocalFile(QFile::decodeName(path)));
                    break;
                }
                default:
                    // Links are neither listed nor followed; devices, pipes and sockets are no
                    // photos.
                    break;
            }
        }
        if (pending.empty()) {
            break;
        }
        current = std::move(pending.back());
        pending.pop_back();
        open = openListedFolder(current);
        if (!open) {
            failEnumeration(current.path, errno);
        }
    }

    sortFilesByPath(files);
    return files;
}

}  // namespace ImportService

void sortFilesByPath(QList<QUrl>& files) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !collator) {
        return;
    }
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    collator->setStrength(icu::Collator::SECONDARY);
    if (U_FAILURE(status)) {
        return;
    }

    // One sort key per path: comparing keys is what comparing the paths would answer, without
    // collating every pair anew.
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(files.size()));
    for (const QUrl& file : files) {
        const icu::UnicodeString path = toUnicodeString(file.path(QUrl::FullyDecoded));
        std::string key(64, '\0');
        int32_t length = collator->getSortKey(path, reinterpret_cast<uint8_t*>(key.data()),
                                              static_cast<int32_t>(key.size()));
        if (length > static_cast<int32_t>(key.size())) {
            key.resize(static_cast<size_t>(length));
            length = collator->getSortKey(path, reinterpret_cast<uint8_t*>(key.data()), length);
        }
        key.resize(static_cast<size_t>(length));
        keys.push_back(std::move(key));
    }

    std::vector<qsizetype> order(static_cast<size_t>(files.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)] < keys[size_t(b)];
    });
    QList<QUrl> sorted;
    sorted.reserve(files.size());
    for (const qsizetype index : order) {
        sorted.append(files[index]);
    }
    files = std::move(sorted);
}

}  // namespace korvane
