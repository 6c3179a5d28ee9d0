#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include "main_window/PellumUpdate.h"

namespace korvane {

// The published list of releases that the once-per-run update check reads: "releases.json"
// under the archive's base address, and the choice of the release to offer.

// The largest release list read; one byte more and the list is refused unread.
inline constexpr qint64 releaseListByteLimit = 262'144;

// The answer to the request for the release list, as the transfer left it.
struct ReleaseListResponse {
    int status = 0;  // the HTTP status, 0 without one
    QUrl address;    // the address the answer came from
    QByteArray body;
};

// The address of the release list under an acceptable base address: https with a host and no
// user, password, query or fragment. None for any other base; then nothing may be sent.
std::optional<QUrl> releaseListAddress(const QUrl& base);

// The base address with one more path component; "…/updates" gives "…/updates/<name>", which
// QUrl::resolved would turn into "…/<name>".
QUrl appendingPathComponent(const QUrl& base, const QString& name);

// The newest release of the list that is newer than the running build, has its first version
// number `major`, is released by `now` and names its archive as expected; none when the answer
// or the running version is unacceptable or nothing qualifies.
std::optional<PellumUpdate> selectRelease(const ReleaseListResponse& response,
                                          const QUrl& requestAddress, const QUrl& base,
                                          const QString& runningVersion,
                                          const QString& runningBuild, qint64 major,
                                          const QDateTime& now);

// Dotted decimal numbers ("1.10.2", "007"); none for anything else, for more than 32 UTF-8
// bytes, and for a piece too large for a signed 64-bit integer.
std::optional<QList<qint64>> parseVersionNumbers(const QString& text);

// Whether `a` is greater than `b`, element by element; a longer array is greater than its prefix.
bool isGreater(const QList<qint64>& a, const QList<qint64>& b);

// Whether any byte of the text is neither an ASCII digit nor a full stop.
bool hasNonVersionCharacters(const QString& text);

}  // namespace korvane
