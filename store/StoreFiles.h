#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane::storefiles {

// True when the path names an entry of its own, whatever its kind: a link, also a dangling one,
// counts, so it is refused by the no-follow reads instead of being taken for a first start.
bool entryExists(const QString& path);

// The whole content of a regular file of at most `limit` bytes, opened without following a link
// and without blocking on a special file; throws the bounded reader's failures.
QByteArray readNoFollow(const QString& path, qint64 limit);

// The same read into `buffer`, reusing its memory (see ImportService::readFileInto).
void readNoFollowInto(const QString& path, qint64 limit, QByteArray& buffer);

// True when the entry itself is a symbolic link.
bool isLink(const QString& path);

// The path with every link resolved, or an empty text when it cannot be resolved.
QString resolvedPath(const QString& path);

// Copies the entry at `from` to the new name `to` without following a link at `from` (a link is
// copied as a link) and without blocking on a named pipe (which is copied as a named pipe).
// Throws the platform's error; `to` must not exist yet.
void copyEntryWithoutFollowing(const QString& from, const QString& to);

// Removes from the folder the temporary files that an atomic write to one of the named files
// leaves when the process dies before its rename: only names of exactly that writer's pattern
// for those files, and only entries that are regular files themselves (a link of such a name
// stays, and is not followed). Removal is a courtesy: a failure is passed over in silence.
void removeLeftOverTemporaryFiles(const QString& folder, const QStringList& targetNames);

}  // namespace korvane::storefiles
