#include "files/BoundedFiles.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"

namespace korvane {

namespace {

constexpr qint64 chunkBytes = 1'048'576;

// Closes on every way out; a failing close changes nothing about what was read.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() { ::close(m_descriptor); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

}  // namespace

std::optional<QByteArray> fileSystemPath(const QUrl& url) {
    if (url.scheme() != QStringLiteral("file")) {
        return std::nullopt;
    }
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
    if (path.isEmpty() || path.contains('\0')) {
        return std::nullopt;
    }
    // A trailing slash makes the system resolve a link in the last component, so "link/" would
    // pass a no-follow check as the folder it points to.
    while (path.size() > 1 && path.endsWith('/')) {
        path.chop(1);
    }
    return path;
}

namespace ImportService {

bool isLocalFileURL(const QUrl& url) {
    if (url.scheme() != QStringLiteral("file")) {
        return false;
    }
    const QString host = url.host();
    return host.isEmpty() || host == QStringLiteral("localhost");
}

int openFileNoFollow(const QUrl& url) {
    const auto path = fileSystemPath(url);
    if (!path) {
        return -1;
    }
    return ::open(path->constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
}

QByteArray readFile(const QUrl& url, qint64 limit) {
    QByteArray buffer;
    readFileInto(url, limit, buffer);
    return buffer;
}

std::optional<QByteArray> readFileQuietly(const QUrl& url, qint64 limit) {
    try {
        return readFile(url, limit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void readFileInto(const QUrl& url, qint64 limit, QByteArray& buffer) {
    buffer.resize(0);
    if (limit <= 0 || !isLocalFileURL(url)) {
        throw AppFailure(platformWording(PlatformText::fileOnThisComputer));
    }
    const int opened = openFileNoFollow(url);
    if (opened < 0) {
        throw AppFailure(localized(
            "ファイルを安全に開けません。リンクではなく元のファイルを指定してください。"));
    }
    const Descriptor descriptor(opened);

    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0 || (status.st_mode & S_IFMT) != S_IFREG) {
        throw AppFailure(localized("通常のファイルを指定してください。"));
    }
    if (status.st_size < 0 || status.st_size > limit) {
        throw AppFailure(localized("ファイルが読み込み上限を超えています。"));
    }

    // The extra byte is where the end of the file shows; growing is capped at limit + 1 so that
    // the buffer's own growth never allocates past what may be read.
    buffer.reserve(static_cast<qsizetype>(status.st_size) + 1);
    for (;;) {
        const qint64 allowed = limit - buffer.size();
        const qint64 ask = allowed >= chunkBytes ? chunkBytes : allowed + 1;
        const qsizetype before = buffer.size();
        if (before + ask > buffer.capacity()) {
            qint64 target = std::max<qint64>(2 * buffer.capacity(), before + ask);
            if (target - before - 1 > allowed) {
                target = before + ask;
            }
            buffer.reserve(static_cast<qsizetype>(target));
        }
        buffer.resize(before + static_cast<qsizetype>(ask));
        const ssize_t got =
            ::read(descriptor.get(), buffer.data() + before, static_cast<size_t>(ask));
        if (got < 0) {
            if (errno == EINTR) {
                buffer.resize(before);
                continue;
            }
            throw SystemError(errno);
        }
        buffer.resize(before + got);
        if (got == 0) {
            return;
        }
        if (got > allowed) {
            throw AppFailure(localized("読み込み中にファイルが上限を超えました。"));
        }
    }
}

void checkFolder(const QUrl& url) {
    if (!isLocalFileURL(url)) {
        throw AppFailure(platformWording(PlatformText::folderOnThisComputer));
    }
    const auto path = fileSystemPath(url);
    struct stat status {};
    if (!path || ::lstat(path->constData(), &status) != 0 || (status.st_mode & S_IFMT) != S_IFDIR) {
        throw AppFailure(localized(
            "フォルダの参照先を確認できません。リンクではないフォルダを指定してください。"));
    }
}

}  // namespace ImportService
}  // namespace korvane
