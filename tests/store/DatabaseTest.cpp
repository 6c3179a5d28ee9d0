#include <functional>

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "store/Database.h"
#include "store/Repository.h"
#include "tests/support/store/StoreSamples.h"

namespace korvane {
namespace {

class DatabaseDocumentTest : public test::JapaneseTest {};
class DatabaseValidationTest : public test::JapaneseTest {};
class StoredNameTest : public test::JapaneseTest {};

const QString idsMessage = QStringLiteral("保存データにIDの重複があります。");
const QString namesMessage = QStringLiteral("保存データの名前や履歴を確認できません。");
const QString listIdsMessage = QStringLiteral("リスト内の保存データにIDの重複があります。");
const QString entryMessage = QStringLiteral("保存したファイル名や取り込み元を確認できません。");
const QString storedNameMessage = QStringLiteral("保存ファイルの参照先が不正です。");

// Empty when the database passes, else the message it was refused with.
QString refusal(const Database& database) {
    try {
        database.validated();
        return {};
    } catch (const AppFailure& failure) {
        return failure.message();
    }
}

Database twoLists() {
    Database database = samples::database(2, 3, 7);
    return database;
}

QString bytes(qsizetype count, const QString& unit = QStringLiteral("a")) {
    return unit.repeated(count);
}

struct ValidationCase {
    const char* name;
    std::function<void(Database&)> change;
    QString expected;  // empty: passes
};

TEST_F(DatabaseValidationTest, RulesInTheirOrder) {
    const ValidationCase cases[] = {
        {"sample passes", [](Database&) {}, {}},
        {"no clients and no lists",
         [](Database& d) {
             d.clients.clear();
             d.lists.clear();
         },
         {}},
        {"schema 2 wins over everything",
         [](Database& d) {
             d.schema = 2;
             d.lists.append(d.lists.first());
         },
         QStringLiteral(
             "この保存データの形式には対応していません。元のファイルは保持しています。")},
        {"duplicate list ids", [](Database& d) { d.lists[1].id = d.lists[0].id; }, idsMessage},
        {"duplicate client ids before a long name",
         [](Database& d) {
             d.clients.append(d.clients.first());
             d.clients[1].name = bytes(2000);
         },
         idsMessage},
        {"client name of 1024 bytes", [](Database& d) { d.clients[0].name = bytes(1024); }, {}},
        {"client name of 1025 bytes", [](Database& d) { d.clients[0].name = bytes(1025); },
         QStringLiteral("クライアント名が長すぎます。")},
        {"empty client name", [](Database& d) { d.clients[0].name.clear(); }, {}},
        {"title of 1023 bytes",
         [](Database& d) { d.lists[0].title = bytes(341, QStringLiteral("写")); },
         {}},
        {"title of 1026 bytes",
         [](Database& d) { d.lists[0].title = bytes(342, QStringLiteral("写")); }, namesMessage},
        {"history kind of 1025 bytes",
         [](Database& d) { d.lists[0].history[0].kind = bytes(1025); }, namesMessage},
        {"note of 1,000,000 bytes",
         [](Database& d) { d.lists[0].history[0].note = bytes(1'000'000); },
         {}},
        {"note one byte more", [](Database& d) { d.lists[0].history[0].note = bytes(1'000'001); },
         namesMessage},
        {"history without names", [](Database& d) { d.lists[0].history[0].names.clear(); }, {}},
        {"empty history name", [](Database& d) { d.lists[0].history[0].names.append(QString()); },
         namesMessage},
        {"history name with a slash",
         [](Database& d) { d.lists[0].history[0].names.append(QStringLiteral("a/b")); },
         namesMessage},
        {"history name with a backslash",
         [](Database& d) { d.lists[0].history[0].names.append(QStringLiteral("a\\b")); },
         namesMessage},
        {"history name with U+200B",
         [](Database& d) { d.lists[0].history[0].names.append(QStringLiteral("a\u200Bb")); },
         namesMessage},
        {"label of 4096 bytes", [](Database& d) { d.lists[0].sources[0].label = bytes(4096); }, {}},
        {"label of 4097 bytes", [](Database& d) { d.lists[0].sources[0].label = bytes(4097); },
         namesMessage},
        {"same entry id in two lists",
         [](Database& d) { d.lists[1].entries[0].id = d.lists[0].entries[0].id; },
         {}},
        {"same entry id twice in a list",
         [](Database& d) { d.lists[0].entries[1].id = d.lists[0].entries[0].id; }, listIdsMessage},
        {"entry sharing its id with a source",
         [](Database& d) { d.lists[0].entries[0].id = d.lists[0].sources[0].id; },
         {}},
        {"duplicate history ids",
         [](Database& d) { d.lists[0].history.append(d.lists[0].history[0]); }, listIdsMessage},
        {"entry naming a source of another list",
         [](Database& d) { d.lists[0].entries[0].sourceID = d.lists[1].sources[0].id; },
         entryMessage},
        {"entries without sources", [](Database& d) { d.lists[0].sources.clear(); }, entryMessage},
        {"entry name with a tab",
         [](Database& d) { d.lists[0].entries[0].name = QStringLiteral("DSC\t0001"); },
         entryMessage},
        {"entry name with U+0085",
         [](Database& d) { d.lists[0].entries[0].name = QStringLiteral("DSC\u00850001"); },
         entryMessage},
        {"entry name with U+200E",
         [](Database& d) { d.lists[0].entries[0].name = QStringLiteral("DSC\u200E0001"); },
         entryMessage},
        {"plain entry name",
         [](Database& d) { d.lists[0].entries[0].name = QStringLiteral("DSC_0001.JPG"); },
         {}},
        {"bad stored file name",
         [](Database& d) { d.lists[0].sources[0].storedFile = QStringLiteral(".."); },
         storedNameMessage},
        {"lightroom pink while automatic is off",
         [](Database& d) {
             CaptureMarkingSettings settings;
             settings.automatic = false;
             settings.rating = 5;
             settings.color = CaptureColor::pink;
             d.lightroomMarking = settings;
         },
         QStringLiteral("Lightroom Classicではこの色を使えません。")},
        {"capture one pink",
         [](Database& d) {
             CaptureMarkingSettings settings;
             settings.rating = 5;
             settings.color = CaptureColor::pink;
             d.captureMarking = settings;
         },
         {}},
        {"active list and client that name nothing",
         [](Database& d) {
             d.activeListID = samples::uuid(99, 1);
             d.lists[0].clientID = samples::uuid(99, 2);
         },
         {}},
        {"first list's title before the second list's duplicate",
         [](Database& d) {
             d.lists[0].title = bytes(1025);
             d.lists[1].entries[1].id = d.lists[1].entries[0].id;
         },
         namesMessage},
    };
    for (const ValidationCase& test : cases) {
        Database database = twoLists();
        test.change(database);
        EXPECT_EQ(refusal(database), test.expected) << test.name;
    }
}

TEST_F(DatabaseValidationTest, GivesTheSameValueBack) {
    const Database database = twoLists();
    EXPECT_EQ(database.validated(), database);
}

TEST_F(DatabaseValidationTest, PassesOnTheChecksOfItsParts) {
    // Marking settings, undo records and naming rules refuse with their own messages, in the
    // document's order: settings before the default rule, before clients and lists.
    const auto badSettings = [] {
        CaptureMarkingSettings settings;
        settings.rating = 6;
        return settings;
    };
    NamingRule badRule;
    badRule.profile = NameProfile::custom;
    badRule.templates = QString();
    const QString ratingMessage = QStringLiteral("星は1〜5から選んでください。");
    const QString ruleMessage = QStringLiteral("命名形式を1〜30個入力してください。");
    const QString undoMessage = QStringLiteral("星・カラータグの復元記録を確認できません。");

    Database database = twoLists();
    database.lists[0].rule = badRule;
    EXPECT_EQ(refusal(database), ruleMessage);
    database.clients[0].rule = badRule;
    EXPECT_EQ(refusal(database), ruleMessage);
    database.defaultNamingRule = badRule;
    EXPECT_EQ(refusal(database), ruleMessage);
    database.captureMarkUndo = CaptureMarkUndo{};  // no changes
    EXPECT_EQ(refusal(database), undoMessage);
    database.lightroomMarking = badSettings();
    EXPECT_EQ(refusal(database), undoMessage);
    database.captureMarking = badSettings();
    EXPECT_EQ(refusal(database), ratingMessage);
}

TEST_F(StoredNameTest, Rule) {
    const struct {
        QString name;
        bool passes;
    } cases[] = {
        {QStringLiteral("0D5E1A2B-0000-4000-8000-000000000000.pdf"), true},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral(".hidden.pdf"), false},
        {QStringLiteral("a/b.pdf"), false},
        {QStringLiteral("a\\b.pdf"), false},
        {QString(), false},
        {QStringLiteral("a").repeated(139), true},
        {QStringLiteral("a").repeated(140), false},
        {QStringLiteral("写").repeated(139), true},
        {QStringLiteral("e\u0301").repeated(139), true},
        {QStringLiteral("a\tb.pdf"), false},
        {QStringLiteral("a\u200Db.pdf"), false},
    };
    for (const auto& test : cases) {
        bool passed = true;
        try {
            Repository::validateStoredName(test.name);
        } catch (const AppFailure& failure) {
            passed = false;
            EXPECT_EQ(failure.message(), storedNameMessage);
        }
        EXPECT_EQ(passed, test.passes) << test.name.left(20).toStdString();
    }
}

TEST_F(DatabaseDocumentTest, DefaultDatabase) {
    const Database database = Database::init();
    ASSERT_EQ(database.clients.size(), 1);
    ASSERT_EQ(database.lists.size(), 1);
    EXPECT_EQ(database.clients[0].name, QStringLiteral("標準"));
    EXPECT_EQ(database.clients[0].returnFormat, ReturnFormat::jpeg);
    EXPECT_EQ(database.lists[0].title, QStringLiteral("新しいリスト"));
    EXPECT_EQ(database.lists[0].clientName, QStringLiteral("標準"));
    EXPECT_FALSE(database.lists[0].clientID.has_value());
    EXPECT_EQ(database.activeListID, database.lists[0].id);
    EXPECT_EQ(database.toJson().keys(),
              (QStringList{QStringLiteral("activeListID"), QStringLiteral("clients"),
                           QStringLiteral("lists"), QStringLiteral("schema")}));
    EXPECT_TRUE(refusal(database).isEmpty());
}

TEST_F(DatabaseDocumentTest, ReadsStrictly) {
    const auto read = [](const char* text) {
        return Database::fromJson(Repository::decode(QByteArray(text)));
    };
    const Database minimal = read(R"({"schema": 1, "clients": [], "lists": []})");
    EXPECT_EQ(minimal, Database{});
    EXPECT_FALSE(minimal.activeListID.has_value());
    EXPECT_FALSE(minimal.defaultNamingRule.has_value());
    EXPECT_EQ(read(R"({"schema": 1, "clients": [], "lists": [], "activeListID": null})"),
              Database{});
    EXPECT_THROW(read(R"({"schema": 1, "clients": []})"), JsonDecodingError);
    EXPECT_THROW(read(R"({"schema": "1", "clients": [], "lists": []})"), JsonDecodingError);

    const Database sample = twoLists();
    EXPECT_EQ(
        Database::fromJson(Repository::decode(Repository::makeEncoder().encode(sample.toJson()))),
        sample);
}

}  // namespace
}  // namespace korvane
