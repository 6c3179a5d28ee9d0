#pragma once

#include <optional>

#include <QByteArray>
#include <QUrl>

namespace korvane {

// The path bytes of a file URL, percent-decoded; nothing for another scheme, an empty path or a
// path holding a NUL byte (which the system would cut short).
std::optional<QByteArray> fileSystemPath(const QUrl& url);

}  // namespace korvane

// Every file the application reads from outside goes through here: never through a link, never
// past a limit the caller sets, never blocking on a special file. Failures are thrown as
// AppFailure with a localised message, or as SystemError where the system's error is passed on.
namespace korvane::ImportService {

// A URL of the file scheme whose host is absent, empty or "localhost".
bool isLocalFileURL(const QUrl& url);

// open(2) of the URL's path with O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC; -1 when the URL
// has no file-system path or the open fails. The caller closes the descriptor.
int openFileNoFollow(const QUrl& url);

// The whole content of a regular local file of at most `limit` bytes. The file is read to its
// real end in chunks of at most 1 MiB, and the limit is checked again on every chunk, so a file
// that grows while it is read never takes more than limit + 1 bytes.
QByteArray readFile(const QUrl& url, qint64 limit);

// The same read for a view that shows nothing where a file cannot be read: none for any
// failure, never an error.
std::optional<QByteArray> readFileQuietly(const QUrl& url, qint64 limit);

// The same read into `buffer`, in the memory it already holds where that is large enough. A
// caller that reads one large file again and again keeps its buffer, since fresh memory of that
// size costs a page fault for every page it fills. On a failure the buffer's content is undefined.
void readFileInto(const QUrl& url, qint64 limit, QByteArray& buffer);

// Returns when the URL names a real local folder (not a link to one); throws otherwise.
void checkFolder(const QUrl& url);

}  // namespace korvane::ImportService
