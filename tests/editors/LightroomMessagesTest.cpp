#include <functional>

#include <gtest/gtest.h>
#include <QJsonDocument>

#include "EditorTestSupport.h"
#include "editors/LightroomRequest.h"
#include "editors/LightroomResponse.h"
#include "editors/LightroomUndo.h"
#include "records/JsonCoding.h"

using namespace korvane;

namespace {

CaptureSnapshot catalogSnapshot() {
    CaptureSnapshot snapshot;
    snapshot.version = QStringLiteral("13.1");
    snapshot.documentID = QStringLiteral("/Users/me/Pictures/Main.lrcat");
    snapshot.documentName = QStringLiteral("Main");
    snapshot.collectionID = QStringLiteral("folder:12");
    snapshot.collectionName = QStringLiteral("2026-12-20");
    snapshot.variants = {{QStringLiteral("101"), QStringLiteral("A_0001.NEF"), true, 1, {}}};
    snapshot.selectedIDs = {};
    return snapshot;
}

LightroomUndo validUndo() {
    LightroomUndo record;
    record.id = QUuid::createUuid();
    record.listID = QUuid::createUuid();
    record.catalogPath = QStringLiteral("/Users/me/Pictures/Main.lrcat");
    record.catalogName = QStringLiteral("Main");
    record.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    record.changes = {
        {QStringLiteral("101"), {0, QString()}, {5, QStringLiteral("Red")}},
        {QStringLiteral("102"), {2, QStringLiteral("Blue")}, {5, QStringLiteral("Blue")}}};
    return record;
}

QList<LightroomChange> manyChanges(qsizetype count) {
    QList<LightroomChange> changes;
    changes.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        changes.append({QString::number(i), {0, QString()}, {1, QString()}});
    }
    return changes;
}

QJsonObject compactObject(const QJsonObject& object) {
    return QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact)).object();
}

}  // namespace

TEST(LightroomRequestJson, EachActionWritesOnlyItsKeys) {
    const LightroomUndo record = validUndo();
    struct Case {
        LightroomRequest request;
        QStringList keys;
    };
    const Case cases[] = {
        {LightroomRequest::snapshot(), {"action", "protocolVersion"}},
        {LightroomRequest::apply(catalogSnapshot(), {"101"}, {}),
         {"action", "changes", "expected", "protocolVersion", "selectedIDs"}},
        {LightroomRequest::undo(record), {"action", "catalogPath", "changes", "protocolVersion"}},
    };
    for (const Case& c : cases) {
        const QJsonObject object = c.request.toJson();
        EXPECT_EQ(object.keys(), c.keys) << c.request.action.toStdString();
        EXPECT_EQ(object.value(QStringLiteral("protocolVersion")), QJsonValue(2));
        EXPECT_EQ(object.value(QStringLiteral("action")).toString(), c.request.action);
    }

    const QJsonObject apply = LightroomRequest::apply(catalogSnapshot(), {"101"}, {}).toJson();
    EXPECT_EQ(apply.value(QStringLiteral("changes")), QJsonValue(QJsonArray()));
    EXPECT_EQ(CaptureSnapshot::fromJson(apply.value(QStringLiteral("expected")).toObject()),
              catalogSnapshot());
    const QJsonObject undo = LightroomRequest::undo(record).toJson();
    EXPECT_EQ(undo.value(QStringLiteral("catalogPath")).toString(), record.catalogPath);
    EXPECT_EQ(
        undo.value(QStringLiteral("changes")).toArray().at(0).toObject(),
        test::objectFrom(
            R"({"id":"101","before":{"rating":0,"label":""},"after":{"rating":5,"label":"Red"}})"));
}

TEST(LightroomRequestJson, TheRequestFileIsCompact) {
    const LightroomPendingRequest pending{1'800'000'091, LightroomRequest::snapshot()};
    const QByteArray bytes = pending.encoded();
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_EQ(
        QJsonDocument::fromJson(bytes).object(),
        test::objectFrom(
            R"({"expiresAt":1800000091,"request":{"protocolVersion":2,"action":"snapshot"}})"));
}

TEST(LightroomResponseJson, ReadsAFullAnswerAndTreatsNullAsAbsent) {
    LightroomResponse answer;
    answer.protocolVersion = 2;
    answer.ok = true;
    answer.snapshot = catalogSnapshot();
    answer.marks = QList<LightroomResponse::MarkedPhoto>{{"101", 3, "Red"}};
    answer.colorLabels = QMap<QString, QString>{{"red", "Red"}, {"blue", "Blue"}};
    answer.selectedIDs = QStringList{"101"};
    EXPECT_EQ(LightroomResponse::decode(QJsonDocument(answer.toJson()).toJson()), answer);

    const LightroomResponse sparse = LightroomResponse::decode(
        R"({"protocolVersion":2,"ok":false,"error":null,"snapshot":null,"marks":null,
            "colorLabels":null,"selectedIDs":null,"future":{"x":1}})");
    EXPECT_EQ(sparse.protocolVersion, 2);
    EXPECT_FALSE(sparse.ok);
    EXPECT_FALSE(sparse.error || sparse.snapshot || sparse.marks || sparse.colorLabels ||
                 sparse.selectedIDs);
    EXPECT_EQ(LightroomResponse::decode(R"({"protocolVersion":2,"ok":false,"error":"x"})").error,
              QStringLiteral("x"));
}

TEST(LightroomResponseJson, EveryWayAnAnswerIsRefused) {
    const char* refused[] = {
        R"({"protocolVersion":2})",
        R"({"ok":true})",
        R"({"protocolVersion":2,"ok":"true"})",
        R"({"protocolVersion":"2","ok":true})",
        R"({"protocolVersion":2.5,"ok":true})",
        R"({"protocolVersion":2,"ok":null})",
        R"({"protocolVersion":2,"ok":false,"error":5})",
        R"({"protocolVersion":2,"ok":true,"selectedIDs":"101"})",
        R"({"protocolVersion":2,"ok":true,"selectedIDs":[101]})",
        R"({"protocolVersion":2,"ok":true,"colorLabels":["Red"]})",
        R"({"protocolVersion":2,"ok":true,"colorLabels":{"red":1}})",
        R"({"protocolVersion":2,"ok":true,"colorLabels":{"red":null}})",
        R"({"protocolVersion":2,"ok":true,"marks":[{"id":"1","rating":"3","label":""}]})",
        R"({"protocolVersion":2,"ok":true,"marks":[{"id":"1","rating":3}]})",
        R"({"protocolVersion":2,"ok":true,"marks":{"id":"1","rating":3,"label":""}})",
        R"({"protocolVersion":2,"ok":true,"snapshot":{"version":"1"}})",
        R"({"protocolVersion":2,"ok":true,"snapshot":[]})",
        R"([{"protocolVersion":2,"ok":true}])",
        R"({"protocolVersion":2,"ok":true)",
        "",
    };
    for (const char* bytes : refused) {
        EXPECT_THROW(LightroomResponse::decode(QByteArray(bytes)), JsonDecodingError) << bytes;
    }
}

class LightroomUndoCheck : public test::JapaneseTest {};

TEST_F(LightroomUndoCheck, ValidateAtAndPastEachLimit) {
    const QString message = QStringLiteral("Lightroom Classicの復元記録を確認できません。");
    struct Case {
        const char* what;
        std::function<void(LightroomUndo&)> change;
        bool passes;
    };
    const Case cases[] = {
        {"unchanged", [](LightroomUndo&) {}, true},
        {"no changes", [](LightroomUndo& r) { r.changes.clear(); }, false},
        {"100,000 changes", [](LightroomUndo& r) { r.changes = manyChanges(100'000); }, true},
        {"100,001 changes", [](LightroomUndo& r) { r.changes = manyChanges(100'001); }, false},
        {"one photo twice", [](LightroomUndo& r) { r.changes[1].id = "101"; }, false},
        {"relative catalogue path", [](LightroomUndo& r) { r.catalogPath = "Main.lrcat"; }, false},
        {"catalogue path of 4,096 bytes",
         [](LightroomUndo& r) { r.catalogPath = "/" + test::repeated('p', 4095); }, true},
        {"catalogue path of 4,097 bytes",
         [](LightroomUndo& r) { r.catalogPath = "/" + test::repeated('p', 4096); }, false},
        {"control character in the path is not tested",
         [](LightroomUndo& r) { r.catalogPath = "/a\tb"; }, true},
        {"empty catalogue name", [](LightroomUndo& r) { r.catalogName.clear(); }, true},
        {"catalogue name of 4,097 bytes",
         [](LightroomUndo& r) { r.catalogName = test::repeated('n', 4097); }, false},
        {"empty id", [](LightroomUndo& r) { r.changes[0].id.clear(); }, false},
        {"id of 256 bytes", [](LightroomUndo& r) { r.changes[0].id = test::repeated('i', 256); },
         true},
        {"id of 257 bytes", [](LightroomUndo& r) { r.changes[0].id = test::repeated('i', 257); },
         false},
        {"rating -1", [](LightroomUndo& r) { r.changes[0].before.rating = -1; }, false},
        {"rating 6", [](LightroomUndo& r) { r.changes[0].after.rating = 6; }, false},
        {"tab in a label", [](LightroomUndo& r) { r.changes[0].after.label = "Re\td"; }, false},
        {"zero-width space in a label",
         [](LightroomUndo& r) { r.changes[1].before.label = QStringLiteral("Blue\u200b"); }, false},
        {"label of 4,096 bytes",
         [](LightroomUndo& r) { r.changes[0].after.label = test::repeated('l', 4096); }, true},
        {"label of 4,097 bytes",
         [](LightroomUndo& r) { r.changes[0].before.label = test::repeated('l', 4097); }, false},
        {"before equals after", [](LightroomUndo& r) { r.changes[1].before.rating = 5; }, false},
        {"labels differing only in canonical form are equal",
         [](LightroomUndo& r) {
             r.changes[1] = {
                 "102", {5, QStringLiteral("Cafe\u0301")}, {5, QStringLiteral("Caf\u00e9")}};
         },
         false},
    };
    for (const Case& c : cases) {
        LightroomUndo record = validUndo();
        c.change(record);
        const std::optional<QString> failure = test::failureOf([&] { record.validate(); });
        EXPECT_EQ(failure, c.passes ? std::nullopt : std::optional(message)) << c.what;
    }
}

TEST(LightroomUndoJson, RoundTripsRequiresEveryKeyAndComparesEveryField) {
    const LightroomUndo record = validUndo();
    const QJsonObject object = compactObject(record.toJson());
    EXPECT_EQ(LightroomUndo::fromJson(object), record);
    for (const QString& key : object.keys()) {
        QJsonObject missing = object;
        missing.remove(key);
        EXPECT_THROW(LightroomUndo::fromJson(missing), JsonDecodingError) << key.toStdString();
    }
    QJsonObject badMark = object;
    badMark.insert(
        QStringLiteral("changes"),
        QJsonArray{test::objectFrom(
            R"({"id":"1","before":{"rating":0,"label":null},"after":{"rating":1,"label":""}})")});
    EXPECT_THROW(LightroomUndo::fromJson(badMark), JsonDecodingError);

    LightroomUndo completed = record;
    completed.completed = true;
    LightroomUndo later = record;
    later.createdAt = record.createdAt.addSecs(60);
    EXPECT_NE(completed, record);
    EXPECT_NE(later, record);
}
