#include "app/ReleaseList.h"

#include <charconv>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "records/JsonCoding.h"

namespace korvane {

namespace {

constexpr qsizetype versionTextByteLimit = 32;

struct Release {
    QString version;
    QString build;
    QString releasedAt;
    QString file;
};

// The whole list or none: one element that is not an object with the four string members
// makes the list unreadable, as a typed decoder would.
std::optional<QList<Release>> decodeReleases(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    QList<Release> releases;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject()) {
            return std::nullopt;
        }
        const QJsonObject object = element.toObject();
        const QJsonValue version = object.value(QLatin1String("version"));
        const QJsonValue build = object.value(QLatin1String("build"));
        const QJsonValue releasedAt = object.value(QLatin1String("released_at"));
        const QJsonValue file = object.value(QLatin1String("file"));
        if (!version.isString() || !build.isString() || !releasedAt.isString() ||
            !file.isString()) {
            return std::nullopt;
        }
        releases.append(
            {version.toString(), build.toString(), releasedAt.toString(), file.toString()});
    }
    return releases;
}

struct BuildVersion {
    QList<qint64> version;
    QList<qint64> build;
};

// Ordered by version first and, for equal versions, by build.
bool isNewer(const BuildVersion& a, const BuildVersion& b) {
    return a.version == b.version ? isGreater(a.build, b.build) : isGreater(a.version, b.version);
}

}  // namespace

std::optional<QUrl> releaseListAddress(const QUrl& base) {
    if (base.scheme() != QLatin1String("https") || base.host().isEmpty() ||
        !base.userInfo().isEmpty() || base.hasQuery() || base.hasFragment()) {
        return std::nullopt;
    }
    return appendingPathComponent(base, QStringLiteral("releases.json"));
}

QUrl appendingPathComponent(const QUrl& base, const QString& name) {
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    QUrl url = base;
    url.setPath(path + QString::fromLatin1(QUrl::toPercentEncoding(name)), QUrl::TolerantMode);
    return url;
}

std::optional<PellumUpdate> selectRelease(const ReleaseListResponse& response,
                                          const QUrl& requestAddress, const QUrl& base,
                                          const QString& runningVersion,
                                          const QString& runningBuild, qint64 major,
                                          const QDateTime& now) {
    if (response.status != 200 || response.address.isEmpty() ||
        response.address != requestAddress || response.body.size() > releaseListByteLimit) {
        return std::nullopt;
    }
    const std::optional<QList<qint64>> version = parseVersionNumbers(runningVersion);
    const std::optional<QList<qint64>> build = parseVersionNumbers(runningBuild);
    if (!version || !build || version->first() != major) {
        return std::nullopt;
    }
    const BuildVersion running{*version, *build};
    const std::optional<QList<Release>> releases = decodeReleases(response.body);
    if (!releases) {
        return std::nullopt;
    }

    const Release* best = nullptr;
    BuildVersion bestVersion;
    for (const Release& release : *releases) {
        const std::optional<QList<qint64>> releaseVersion = parseVersionNumbers(release.version);
        const std::optional<QList<qint64>> releaseBuild = parseVersionNumbers(release.build);
        if (!releaseVersion || !releaseBuild || releaseVersion->first() != major) {
            continue;
        }
        const BuildVersion candidate{*releaseVersion, *releaseBuild};
        if (!isNewer(candidate, running)) {
            continue;
        }
        const std::optional<QDateTime> releasedAt = json::dateFromText(release.releasedAt);
        if (!releasedAt || *releasedAt > now) {
            continue;
        }
        if (release.file != QStringLiteral("Korvane-") + release.version + u'-' + release.build +
                                QStringLiteral(".zip")) {
            continue;
        }
        // On equal version and build the earlier release of the list stays.
        if (best == nullptr || isNewer(candidate, bestVersion)) {
            best = &release;
            bestVersion = candidate;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return PellumUpdate{best->version, appendingPathComponent(base, best->file)};
}

std::optional<QList<qint64>> parseVersionNumbers(const QString& text) {
    // QString::toLongLong would take " 12", "12 " and "+12", and QChar::isDigit full-width
    // digits, so the bytes are checked before anything is converted.
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > versionTextByteLimit || hasNonVersionCharacters(text)) {
        return std::nullopt;
    }
    QList<qint64> numbers;
    for (const QByteArray& piece : bytes.split('.')) {
        qint64 number = 0;
        const char* end = piece.constData() + piece.size();
        const auto [stop, error] = std::from_chars(piece.constData(), end, number);
        if (piece.isEmpty() || error != std::errc() || stop != end) {
            return std::nullopt;
        }
        numbers.append(number);
    }
    return numbers;
}

bool isGreater(const QList<qint64>& a, const QList<qint64>& b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype index = 0; index < common; ++index) {
        if (a[index] != b[index]) {
            return a[index] > b[index];
        }
    }
    return a.size() > b.size();
}

bool hasNonVersionCharacters(const QString& text) {
    for (const char byte : text.toUtf8()) {
        if ((byte < '0' || byte > '9') && byte != '.') {
            return true;
        }
    }
    return false;
}

}  // namespace korvane
