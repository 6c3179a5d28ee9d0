#include <functional>
#include <limits>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrl>

#include "StoreTestSupport.h"
#include "store/LegacyImport.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

class LegacyImportTest : public test::JapaneseTest {};

using test::failureOf;

QString formerFolder() {
    return test::testPath(QStringLiteral("former"));
}
QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}

void writeFormer(const QJsonObject& top) {
    QDir().mkpath(formerFolder());
    test::putFile(formerFolder() + QStringLiteral("/案件と設定.json"), QJsonDocument(top).toJson());
}

QJsonObject former(const QJsonArray& clients, const QJsonArray& projects) {
    return {{QStringLiteral("schema"), 1},
            {QStringLiteral("clients"), clients},
            {QStringLiteral("projects"), projects}};
}

QJsonObject project(const QString& id, const QJsonArray& sources, const QJsonArray& entries) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), QStringLiteral("結婚式 ") + id},
            {QStringLiteral("sources"), sources},
            {QStringLiteral("entries"), entries}};
}

QJsonObject source(const QString& id) {
    return {{QStringLiteral("id"), id}};
}

QJsonObject entry(const QString& name, const QString& sourceId) {
    return {{QStringLiteral("name"), name}, {QStringLiteral("sourceId"), sourceId}};
}

LegacyImportResult runImport(Repository& repository, const Database& database) {
    return importLegacyData(QUrl::fromLocalFile(formerFolder()), repository, database);
}

const QString copyNotice = QStringLiteral(
    "以前取り込んだファイルをコピーできませんでした。保存した名前・本文は保持しています。");
const QString incompleteNotice =
    QStringLiteral("以前の取り込みが途中でした。元のファイルで名前・枚数を確認してください。");

TEST_F(LegacyImportTest, TakesOverClientsProjectsAndFiles) {
    test::writeTestFile(QStringLiteral("former/files/list.PDF"), "pdf bytes");
    const QJsonObject rules{{QStringLiteral("profile"), QStringLiteral("custom")},
                            {QStringLiteral("templates"), QJsonArray{QStringLiteral("IMG_####")}},
                            {QStringLiteral("caseSensitive"), false}};
    QJsonObject withFile = source(QStringLiteral("s1"));
    withFile.insert(QStringLiteral("label"), QStringLiteral("list.pdf"));
    withFile.insert(QStringLiteral("kind"), QStringLiteral("pdf"));
    withFile.insert(QStringLiteral("storedPath"),
                    formerFolder() + QStringLiteral("/files/list.PDF"));
    withFile.insert(QStringLiteral("complete"), false);
    withFile.insert(QStringLiteral("records"),
                    QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("IMG_0001")},
                                           {QStringLiteral("page"), 2},
                                           {QStringLiteral("ocr"), true},
                                           {QStringLiteral("confidence"), 0.5}},
                               QJsonObject{{QStringLiteral("page"), 3}},
                               QJsonObject{{QStringLiteral("text"), QStringLiteral("IMG_0002")},
                                           {QStringLiteral("confidence"), 1e300}}});
    QJsonObject outside = source(QStringLiteral("s2"));
    outside.insert(QStringLiteral("storedPath"),
                   formerFolder() + QStringLiteral("/../elsewhere.pdf"));
    test::writeTestFile(QStringLiteral("elsewhere.pdf"), "not copied");
    QJsonObject first =
        project(QStringLiteral("p1"), QJsonArray{withFile, outside},
                QJsonArray{entry(QStringLiteral("IMG_0001"), QStringLiteral("s1"))});
    first.insert(QStringLiteral("clientId"), QStringLiteral("c1"));
    first.insert(QStringLiteral("rules"), rules);
    first.insert(QStringLiteral("returnFormat"), QStringLiteral("document"));
    first.insert(QStringLiteral("archived"), true);
    first.insert(QStringLiteral("createdAt"), QStringLiteral("2023-04-05T06:07:08.123Z"));
    first.insert(
        QStringLiteral("history"),
        QJsonArray{QJsonObject{{QStringLiteral("at"), QStringLiteral("2023-04-05T15:07:08+09:00")},
                               {QStringLiteral("names"), QJsonArray{QStringLiteral("IMG_0001")}}}});
    QJsonObject second = project(QStringLiteral("p2"), QJsonArray(), QJsonArray());
    second.insert(QStringLiteral("clientId"), QStringLiteral("nobody"));
    writeFormer(
        former(QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")},
                                      {QStringLiteral("name"), QStringLiteral("山田様")},
                                      {QStringLiteral("rules"), rules},
                                      {QStringLiteral("returnFormat"), QStringLiteral("text")}},
                          QJsonObject{{QStringLiteral("id"), QStringLiteral("c2")},
                                      {QStringLiteral("name"), QStringLiteral("標準")}}},
               QJsonArray{first, second}));

    Repository repository(storeRoot());
    Database database = repository.load();  // holds a client "標準" with the default rule
    const LegacyImportResult result = runImport(repository, database);

    ASSERT_EQ(result.clients.size(), 1);  // "標準" maps onto the existing client
    const Client& client = result.clients[0];
    EXPECT_EQ(client.name, QStringLiteral("山田様"));
    EXPECT_EQ(client.rule.profile, NameProfile::custom);
    EXPECT_EQ(client.rule.templates, QStringLiteral("IMG_####"));
    EXPECT_FALSE(client.rule.caseSensitive);
    EXPECT_EQ(client.returnFormat, ReturnFormat::text);

    ASSERT_EQ(result.lists.size(), 2);
    const PhotoList& list = result.lists[0];
    EXPECT_EQ(list.legacyID, QStringLiteral("p1"));
    EXPECT_EQ(list.clientID, client.id);
    EXPECT_EQ(list.returnFormat, ReturnFormat::document);
    EXPECT_TRUE(list.archived);
    EXPECT_EQ(list.createdAt, QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8, 123), QTimeZone::utc()));
    ASSERT_EQ(list.sources.size(), 2);
    const SelectionSource& kept = list.sources[0];
    EXPECT_EQ(kept.label, QStringLiteral("list.pdf"));
    EXPECT_EQ(kept.originalText, QStringLiteral("IMG_0001\nIMG_0002"));
    ASSERT_EQ(kept.records.size(), 2);
    EXPECT_EQ(kept.records[0].page, 2);
    EXPECT_EQ(kept.records[0].confidence, 0.5f);
    EXPECT_FALSE(kept.records[1].confidence.has_value());  // beyond a 32-bit float
    EXPECT_EQ(kept.notices, QStringList{incompleteNotice});
    ASSERT_TRUE(kept.storedFile.has_value());
    EXPECT_TRUE(kept.storedFile->endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(test::fileBytes(repository.attachmentURL(*kept.storedFile)), QByteArray("pdf bytes"));
    EXPECT_EQ(list.sources[1].label, QStringLiteral("以前の取り込み"));
    EXPECT_EQ(list.sources[1].kind, QStringLiteral("text"));
    EXPECT_EQ(list.sources[1].notices, QStringList{copyNotice});
    EXPECT_FALSE(list.sources[1].storedFile.has_value());
    ASSERT_EQ(list.entries.size(), 1);
    EXPECT_EQ(list.entries[0].sourceID, kept.id);
    EXPECT_EQ(list.entries[0].original, QStringLiteral("IMG_0001"));
    EXPECT_EQ(list.entries[0].page, 1);
    ASSERT_EQ(list.history.size(), 1);
    EXPECT_EQ(list.history[0].at, QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8), QTimeZone::utc()));
    EXPECT_EQ(list.history[0].kind, QStringLiteral("以前の履歴"));
    EXPECT_EQ(
        list.history[0].note,
        QStringLiteral("以前のZorekから読み込み。現在のCapture Oneとの照合結果ではありません。"));
    EXPECT_FALSE(result.lists[1].clientID.has_value());
    EXPECT_EQ(result.lists[1].clientName, QStringLiteral("標準"));
    EXPECT_EQ(result.warnings,
              QStringList{QStringLiteral("結婚式 p1：取り込み元のファイルを確認してください。")});

    // What the store then does: add and save, which validates the whole database.
    database.clients += result.clients;
    database.lists += result.lists;
    EXPECT_EQ(failureOf([&] { repository.save(database); }), QString());

    // A second run adds nothing and copies nothing.
    const int storedFiles =
        QDir(storeRoot() + QStringLiteral("/Sources")).entryList(QDir::Files).size();
    const LegacyImportResult again = runImport(repository, database);
    EXPECT_TRUE(again.lists.isEmpty());
    EXPECT_TRUE(again.clients.isEmpty());
    EXPECT_EQ(QDir(storeRoot() + QStringLiteral("/Sources")).entryList(QDir::Files).size(),
              storedFiles);
}

TEST_F(LegacyImportTest, FormerRules) {
    const auto rule = [](const char* text) {
        return legacyNamingRule(QJsonDocument::fromJson(text).object());
    };
    EXPECT_EQ(legacyNamingRule(std::nullopt), NamingRule{});
    EXPECT_EQ(legacyNamingRule(QJsonValue(3)), NamingRule{});
    EXPECT_EQ(rule(R"({"profile": "extension"})").profile, NameProfile::extensionOnly);
    EXPECT_EQ(rule(R"({"profile": "camera"})").profile, NameProfile::camera);
    EXPECT_EQ(rule(R"({"profile": "Date"})").profile, NameProfile::date);
    EXPECT_EQ(rule(R"({"profile": "custom"})").templates, QStringLiteral("_####_####"));
    EXPECT_EQ(rule(R"({"templates": ["A_###", "B@@"]})").templates, QStringLiteral("A_###\nB@@"));
    EXPECT_TRUE(rule(R"({"caseSensitive": "no"})").caseSensitive);
    EXPECT_FALSE(rule(R"({"caseSensitive": false})").caseSensitive);
}

// Former numbers are taken as the store itself reads them: whole numbers exactly, at any size a
// stored page can hold, and a confidence whenever it is a finite 32-bit float.
TEST_F(LegacyImportTest, FormerRecordNumbers) {
    const struct {
        const char* json;
        qint64 page;
        std::optional<float> confidence;
    } cases[] = {
        {"2", 2, 2.0f},
        {"2.0", 2, 2.0f},
        {"1e16", 10'000'000'000'000'000, 1e16f},
        {"1152921504606846976", 1'152'921'504'606'846'976, 0x1p60f},
        {"1.5", 1, 1.5f},
        {"3.4028235677973362e38", 1, std::numeric_limits<float>::max()},
        {"1e39", 1, std::nullopt},
        {"\"2\"", 1, std::nullopt},
        {"true", 1, std::nullopt},
    };
    QByteArray records;
    for (const auto& test : cases) {
        records += QByteArray(records.isEmpty() ? "" : ",") +
                   "{\"text\": \"r\", \"page\": " + test.json + ", \"confidence\": " + test.json +
                   "}";
    }
    QDir().mkpath(formerFolder());
    test::putFile(formerFolder() + QStringLiteral("/案件と設定.json"),
                  R"({"schema": 1, "clients": [], "projects": [{"id": "p", "title": "t",
                      "entries": [], "sources": [{"id": "s", "records": [)" +
                      records + "]}]}]}");
    Repository repository(storeRoot());
    const LegacyImportResult result = runImport(repository, Database{});
    const QList<TextRecord>& read = result.lists.value(0).sources.value(0).records;
    ASSERT_EQ(read.size(), std::size(cases));
    for (qsizetype index = 0; index < read.size(); ++index) {
        EXPECT_EQ(read[index].page, cases[index].page) << cases[index].json;
        EXPECT_EQ(read[index].confidence, cases[index].confidence) << cases[index].json;
    }
}

TEST_F(LegacyImportTest, FormerDates) {
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const QDateTime utc(QDate(2023, 4, 5), QTime(6, 7, 8), QTimeZone::utc());
    EXPECT_EQ(legacyDate(QJsonValue(QStringLiteral("2023-04-05T06:07:08Z"))), utc);
    EXPECT_EQ(legacyDate(QJsonValue(QStringLiteral("2023-04-05T15:07:08+09:00"))), utc);
    EXPECT_EQ(legacyDate(QJsonValue(QStringLiteral("2023-04-05T06:07:08.250Z"))),
              utc.addMSecs(250));
    for (const QJsonValue& now : {QJsonValue(QStringLiteral("2023-04-05")), QJsonValue(12),
                                  QJsonValue(QStringLiteral("2023-02-30T06:07:08Z"))}) {
        EXPECT_GE(legacyDate(now), before);
    }
    EXPECT_GE(legacyDate(std::nullopt), before);
}

TEST_F(LegacyImportTest, CompleteFlagAfterTheCopyNotice) {
    QJsonObject lost = source(QStringLiteral("s1"));
    lost.insert(QStringLiteral("storedPath"), formerFolder() + QStringLiteral("/missing.pdf"));
    lost.insert(QStringLiteral("complete"), false);
    QJsonObject notBool = source(QStringLiteral("s2"));
    notBool.insert(QStringLiteral("complete"), 0);
    writeFormer(former({}, {project(QStringLiteral("p"), {lost, notBool}, {})}));
    Repository repository(storeRoot());
    const LegacyImportResult result = runImport(repository, Database{});
    EXPECT_EQ(result.lists[0].sources[0].notices, (QStringList{copyNotice, incompleteNotice}));
    EXPECT_TRUE(result.lists[0].sources[1].notices.isEmpty());
}

TEST_F(LegacyImportTest, LinkOutOfTheFolderIsNotCopied) {
    const QString secret = test::writeTestFile(QStringLiteral("secret.pdf"), "secret");
    QDir().mkpath(formerFolder());
    ASSERT_EQ(
        ::symlink(QFile::encodeName(secret).constData(),
                  QFile::encodeName(formerFolder() + QStringLiteral("/link.pdf")).constData()),
        0);
    QJsonObject linked = source(QStringLiteral("s1"));
    linked.insert(QStringLiteral("storedPath"), formerFolder() + QStringLiteral("/link.pdf"));
    writeFormer(former({}, {project(QStringLiteral("p"), {linked}, {})}));
    Repository repository(storeRoot());
    const LegacyImportResult result = runImport(repository, Database{});
    EXPECT_FALSE(result.lists[0].sources[0].storedFile.has_value());
    EXPECT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(QDir(storeRoot() + QStringLiteral("/Sources")).isEmpty());
}

TEST_F(LegacyImportTest, CopiesAreBoundedInTotal) {
    QJsonArray sources;
    for (int index = 0; index < 3; ++index) {
        const QString path = formerFolder() + QStringLiteral("/files/%1.pdf").arg(index);
        QDir().mkpath(formerFolder() + QStringLiteral("/files"));
        test::makeHostileEntry(path, test::HostileEntry::oversized,
                               index < 2 ? 150'000'000 : 50'000'001);
        QJsonObject kept = source(QStringLiteral("s%1").arg(index));
        kept.insert(QStringLiteral("storedPath"), path);
        sources.append(kept);
    }
    writeFormer(former({}, {project(QStringLiteral("p"), sources, {})}));
    Repository repository(storeRoot());
    EXPECT_EQ(failureOf([&] { runImport(repository, Database{}); }),
              QStringLiteral("移行する元ファイルの合計が350MBを超えています。"));
    // The copies made before the failure stay, referred to by nothing.
    EXPECT_EQ(QDir(storeRoot() + QStringLiteral("/Sources")).entryList(QDir::Files).size(), 2);
}

TEST_F(LegacyImportTest, Refusals) {
    const QString folderMessage = QStringLiteral(
        "以前のZorekのデータフォルダを選んでください。「案件と設定.json」が必要です。");
    const QString projectMessage =
        QStringLiteral("リストのデータを確認できません。途中のデータは取り込みません。");
    const QString entryMessage =
        QStringLiteral("以前のファイル名や取り込み元が不完全です。元データは変更していません。");
    const QJsonObject okSource = source(QStringLiteral("s"));
    const struct {
        const char* name;
        QJsonObject top;
        QString expected;
    } cases[] = {
        {"schema 2",
         QJsonObject{{QStringLiteral("schema"), 2},
                     {QStringLiteral("clients"), QJsonArray()},
                     {QStringLiteral("projects"), QJsonArray()}},
         folderMessage},
        {"no projects",
         QJsonObject{{QStringLiteral("schema"), 1}, {QStringLiteral("clients"), QJsonArray()}},
         folderMessage},
        {"clients not objects", former({1}, {}), folderMessage},
        {"client without a name",
         former({QJsonObject{{QStringLiteral("id"), QStringLiteral("c")}}}, {}),
         QStringLiteral("クライアントデータを確認できません。")},
        {"empty project", former({}, {QJsonObject()}), projectMessage},
        {"project without entries",
         former({}, {QJsonObject{{QStringLiteral("id"), QStringLiteral("p")},
                                 {QStringLiteral("title"), QStringLiteral("t")},
                                 {QStringLiteral("sources"), QJsonArray()}}}),
         projectMessage},
        {"source without an id",
         former({}, {project(QStringLiteral("p"),
                             {QJsonObject{{QStringLiteral("label"), QStringLiteral("x")}}}, {})}),
         QStringLiteral("取り込み元のデータにIDがありません。")},
        {"empty entry", former({}, {project(QStringLiteral("p"), {okSource}, {QJsonObject()})}),
         entryMessage},
        {"name with a slash",
         former({}, {project(QStringLiteral("p"), {okSource},
                             {entry(QStringLiteral("a/b"), QStringLiteral("s"))})}),
         entryMessage},
        {"source of another project",
         former({}, {project(QStringLiteral("p"), {okSource}, {}),
                     project(QStringLiteral("q"), {source(QStringLiteral("t"))},
                             {entry(QStringLiteral("IMG_1"), QStringLiteral("s"))})}),
         entryMessage},
    };
    for (const auto& test : cases) {
        writeFormer(test.top);
        Repository repository(storeRoot());
        EXPECT_EQ(failureOf([&] { runImport(repository, Database{}); }), test.expected)
            << test.name;
    }
    test::putFile(formerFolder() + QStringLiteral("/案件と設定.json"), "{ not json");
    Repository repository(storeRoot());
    EXPECT_THROW(runImport(repository, Database{}), std::exception);
}

}  // namespace
}  // namespace korvane
