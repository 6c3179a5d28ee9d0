#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/ReleaseList.h"

namespace korvane {
namespace {

const QDateTime now = QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC);  // 2026-01-01
const QUrl base(QStringLiteral("https://updates.example/korvane"));
const QUrl listAddress(QStringLiteral("https://updates.example/korvane/releases.json"));

QJsonObject release(const QString& version, const QString& build,
                    const QString& releasedAt = QStringLiteral("2025-12-01T09:00:00Z"),
                    std::optional<QString> file = std::nullopt) {
    return {{QStringLiteral("version"), version},
            {QStringLiteral("build"), build},
            {QStringLiteral("released_at"), releasedAt},
            {QStringLiteral("file"), file.value_or(QStringLiteral("Korvane-") + version + u'-' +
                                                   build + QStringLiteral(".zip"))}};
}

QByteArray listBody(const QList<QJsonObject>& releases) {
    QJsonArray array;
    for (const QJsonObject& object : releases) {
        array.append(object);
    }
    return QJsonDocument(array).toJson();
}

std::optional<QString> chosenVersion(const QByteArray& body,
                                     const QString& runningVersion = QStringLiteral("1.4.0"),
                                     const QString& runningBuild = QStringLiteral("120"),
                                     qint64 major = 1) {
    const std::optional<PellumUpdate> update = selectRelease(
        {200, listAddress, body}, listAddress, base, runningVersion, runningBuild, major, now);
    return update ? std::optional(update->version) : std::nullopt;
}

TEST(ReleaseListTest, ChoosesTheNewestQualifyingReleaseOfTheRunningMajorVersion) {
    struct Case {
        const char* name;
        QList<QJsonObject> releases;
        std::optional<QString> expected;
    };
    const QString minuteLater = QStringLiteral("2026-01-01T00:01:00Z");
    const QString exactlyNow = QStringLiteral("2026-01-01T09:00:00+09:00");
    const std::vector<Case> cases{
        {"another major version is never offered",
         {release("1.4.0", "121"), release("1.5.0", "1"), release("2.0.0", "1")},
         QStringLiteral("1.5.0")},
        {"the running build is not newer", {release("1.4.0", "120")}, std::nullopt},
        {"a newer build of the running version",
         {release("1.4.0", "121")},
         QStringLiteral("1.4.0")},
        {"an older version with a higher build", {release("1.3.9", "999")}, std::nullopt},
        {"dated after now", {release("1.5.0", "1", minuteLater)}, std::nullopt},
        {"dated exactly now", {release("1.5.0", "1", exactlyNow)}, QStringLiteral("1.5.0")},
        {"version and build swapped in the file name",
         {release("1.5.0", "1", {}, QStringLiteral("Korvane-1-1.5.0.zip"))},
         std::nullopt},
        {"another extension",
         {release("1.5.0", "1", {}, QStringLiteral("Korvane-1.5.0-1.tar.gz"))},
         std::nullopt},
        {"equal version and build: the first in the list",
         {release("01.5.0", "1"), release("1.5.0", "1")},
         QStringLiteral("01.5.0")},
        {"equal version and build, the other order",
         {release("1.5.0", "1"), release("01.5.0", "1")},
         QStringLiteral("1.5.0")},
        {"a longer version is greater than its prefix",
         {release("1.5", "1"), release("1.5.0", "1"), release("1.5", "2")},
         QStringLiteral("1.5.0")},
        {"a version with a letter or a space is skipped",
         {release("1.6.0a", "1"), release("1.6 ", "1"), release("1.4.5", "1")},
         QStringLiteral("1.4.5")},
        {"an unparsable build is skipped",
         {release("1.6.0", "+1"), release("1.4.1", "1")},
         QStringLiteral("1.4.1")},
        {"nothing listed", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chosenVersion(listBody(c.releases)), c.expected);
    }
}

TEST(ReleaseListTest, OneMalformedElementRefusesTheWholeList) {
    QJsonObject withoutFile = release("1.5.0", "1");
    withoutFile.remove(QStringLiteral("file"));
    QJsonObject numericBuild = release("1.5.0", "1");
    numericBuild.insert(QStringLiteral("build"), 1);
    QJsonObject extraMember = release("1.5.0", "1");
    extraMember.insert(QStringLiteral("notes"), 3);

    struct Case {
        const char* name;
        QByteArray body;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"an element without a file", listBody({release("1.4.1", "1"), withoutFile}), std::nullopt},
        {"a build that is a number", listBody({release("1.4.1", "1"), numericBuild}), std::nullopt},
        {"an element that is no object",
         QJsonDocument(QJsonArray{release("1.5.0", "1"), 3}).toJson(), std::nullopt},
        {"an object at the top", QJsonDocument(release("1.5.0", "1")).toJson(), std::nullopt},
        {"not JSON", "[{", std::nullopt},
        {"other members are ignored", listBody({extraMember}), QStringLiteral("1.5.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chosenVersion(c.body), c.expected);
    }
}

TEST(ReleaseListTest, RefusesTheAnswerOrTheRunningVersionBeforeReadingTheList) {
    const QByteArray body = listBody({release("1.5.0", "1")});
    const QString longBuild(33, u'1');
    struct Case {
        const char* name;
        ReleaseListResponse response;
        QString version;
        QString build;
        qint64 major;
    };
    const std::vector<Case> cases{
        {"status 404", {404, listAddress, body}, "1.4.0", "120", 1},
        {"status 301", {301, listAddress, body}, "1.4.0", "120", 1},
        {"another address",
         {200, QUrl("https://updates.example/other/releases.json"), body},
         "1.4.0",
         "120",
         1},
        {"no address", {200, QUrl(), body}, "1.4.0", "120", 1},
        {"a running build over 32 bytes", {200, listAddress, body}, "1.4.0", longBuild, 1},
        {"an unparsable running version", {200, listAddress, body}, "1.4.0 ", "120", 1},
        {"another first number than asked", {200, listAddress, body}, "1.4.0", "120", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(
            selectRelease(c.response, listAddress, base, c.version, c.build, c.major, now));
    }
}

TEST(ReleaseListTest, ReadsAListOfExactlyTheLimitAndNotOneByteMore) {
    QByteArray body = listBody({release("1.5.0", "1")});
    body += QByteArray(releaseListByteLimit - body.size(), ' ');
    ASSERT_EQ(body.size(), 262'144);
    EXPECT_EQ(chosenVersion(body), QStringLiteral("1.5.0"));
    EXPECT_EQ(chosenVersion(body + ' '), std::nullopt);
}

TEST(ReleaseListTest, AcceptsOnlyInternetDateTimesInWholeSeconds) {
    struct Case {
        const char* releasedAt;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"2025-12-01T10:00:00Z", true},      {"2025-12-01T10:00:00+09:00", true},
        {"2025-12-01T10:00:00-05:30", true}, {"2025-12-01", false},
        {"2025-12-01T10:00:00", false},      {"2025-12-01T10:00:00.5Z", false},
        {"2025-12-01 10:00:00Z", false},     {"2025-12-01T10:00Z", false},
        {"2025-12-01T10:00:00+0900", false}, {"2025-12-01t10:00:00z", false},
        {"2025-02-30T10:00:00Z", false},     {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        EXPECT_EQ(
            chosenVersion(listBody({release("1.5.0", "1", QString::fromLatin1(c.releasedAt))}))
                .has_value(),
            c.accepted);
    }
}

TEST(ReleaseListTest, DownloadsFromTheBaseAddressNotTheListAddress) {
    for (const char* baseText :
         {"https://updates.example/korvane", "https://updates.example/korvane/"}) {
        SCOPED_TRACE(baseText);
        const QUrl thisBase(QString::fromLatin1(baseText));
        const std::optional<PellumUpdate> update =
            selectRelease({200, listAddress, listBody({release("1.5.0", "7")})}, listAddress,
                          thisBase, "1.4.0", "120", 1, now);
        ASSERT_TRUE(update);
        EXPECT_EQ(update->downloadURL, QUrl("https://updates.example/korvane/Korvane-1.5.0-7.zip"));
    }
}

TEST(ReleaseListTest, FindsTheListUnderAnAcceptableBaseOnly) {
    struct Case {
        const char* base;
        const char* expected;  // none: nothing may be sent
    };
    const std::vector<Case> cases{
        {"https://updates.example", "https://updates.example/releases.json"},
        {"https://updates.example/", "https://updates.example/releases.json"},
        {"https://updates.example/a/updates", "https://updates.example/a/updates/releases.json"},
        {"https://updates.example/a/updates/", "https://updates.example/a/updates/releases.json"},
        {"https://updates.example:8443/u", "https://updates.example:8443/u/releases.json"},
        {"http://updates.example/u", nullptr},
        {"https://user@updates.example/u", nullptr},
        {"https://user:secret@updates.example/u", nullptr},
        {"https://updates.example/u?channel=beta", nullptr},
        {"https://updates.example/u?", nullptr},
        {"https://updates.example/u#top", nullptr},
        {"https:///u", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const std::optional<QUrl> address = releaseListAddress(QUrl(QString::fromLatin1(c.base)));
        ASSERT_EQ(address.has_value(), c.expected != nullptr);
        if (address) {
            EXPECT_EQ(address->toString(), QString::fromLatin1(c.expected));
        }
    }
}

TEST(ReleaseListTest, ParsesDottedDecimalNumbersOnly) {
    using Numbers = QList<qint64>;
    struct Case {
        QString text;
        std::optional<Numbers> expected;
    };
    const std::vector<Case> cases{
        {"1.10.2", Numbers{1, 10, 2}},
        {"007", Numbers{7}},
        {"9223372036854775807", Numbers{9'223'372'036'854'775'807}},
        {"9223372036854775808", std::nullopt},
        {"1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.11",
         Numbers{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 11}},
        {"1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.111", std::nullopt},
        {"", std::nullopt},
        {".1", std::nullopt},
        {"1.", std::nullopt},
        {"1..2", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+12", std::nullopt},
        {"-1", std::nullopt},
        {QStringLiteral("１２"), std::nullopt},
        {"1.2a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseVersionNumbers(c.text), c.expected);
    }
    EXPECT_FALSE(hasNonVersionCharacters(QStringLiteral("1.2.3")));
    EXPECT_FALSE(hasNonVersionCharacters(QString()));
    EXPECT_TRUE(hasNonVersionCharacters(QStringLiteral("1.2é")));
    EXPECT_TRUE(hasNonVersionCharacters(QStringLiteral("1_2")));
}

TEST(ReleaseListTest, ComparesNumbersElementByElementWithTheLongerWinningOverItsPrefix) {
    using Numbers = QList<qint64>;
    struct Case {
        Numbers a;
        Numbers b;
        bool greater;
    };
    const std::vector<Case> cases{
        {{1, 2, 0}, {1, 2}, true}, {{1, 2}, {1, 2, 0}, false}, {{1, 2}, {1, 2}, false},
        {{1, 10}, {1, 9}, true},   {{2}, {1, 99}, true},       {{1, 99}, {2}, false},
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isGreater(c.a, c.b), c.greater) << c.a.size() << " " << c.b.size();
    }
}

}  // namespace
}  // namespace korvane
