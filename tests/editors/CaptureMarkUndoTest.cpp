#include <functional>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editors/CaptureMarkUndo.h"
#include "editors/ScalarTest.h"
#include "records/JsonCoding.h"

using namespace korvane;

namespace {

CaptureMarkUndo validRecord() {
    CaptureMarkUndo record;
    record.id = QUuid::createUuid();
    record.listID = QUuid::createUuid();
    record.documentID = QStringLiteral("doc");
    record.documentName = QStringLiteral("Session");
    record.collectionID = QStringLiteral("col");
    record.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    record.changes = {{QStringLiteral("v1"), {0, 0}, {5, 1}},
                      {QStringLiteral("v2"), {3, 2}, {5, 2}}};
    return record;
}

QList<CaptureMarkChange> manyChanges(qsizetype count) {
    QList<CaptureMarkChange> changes;
    changes.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        changes.append({QString::number(i), {0, 0}, {5, 0}});
    }
    return changes;
}

}  // namespace

class CaptureMarkUndoCheck : public test::JapaneseTest {};

TEST_F(CaptureMarkUndoCheck, ValidateAtAndPastEachLimit) {
    const QString message = QStringLiteral("星・カラータグの復元記録を確認できません。");
    struct Case {
        const char* what;
        std::function<void(CaptureMarkUndo&)> change;
        bool passes;
    };
    const Case cases[] = {
        {"unchanged", [](CaptureMarkUndo&) {}, true},
        {"no changes", [](CaptureMarkUndo& r) { r.changes.clear(); }, false},
        {"100,000 changes", [](CaptureMarkUndo& r) { r.changes = manyChanges(100'000); }, true},
        {"100,001 changes", [](CaptureMarkUndo& r) { r.changes = manyChanges(100'001); }, false},
        {"one photo twice", [](CaptureMarkUndo& r) { r.changes[1].variantID = "v1"; }, false},
        {"one photo twice, canonically",
         [](CaptureMarkUndo& r) {
             r.changes[0].variantID = QStringLiteral("Cafe\u0301");
             r.changes[1].variantID = QStringLiteral("Caf\u00e9");
         },
         false},
        {"empty collectionID", [](CaptureMarkUndo& r) { r.collectionID.clear(); }, false},
        {"empty documentID", [](CaptureMarkUndo& r) { r.documentID.clear(); }, false},
        {"line feed in documentID", [](CaptureMarkUndo& r) { r.documentID = "a\nb"; }, false},
        {"zero-width space in collectionID",
         [](CaptureMarkUndo& r) { r.collectionID = QStringLiteral("a\u200bb"); }, false},
        {"documentID of 1,024 bytes",
         [](CaptureMarkUndo& r) { r.documentID = test::repeated('d', 1024); }, true},
        {"documentID of 1,025 bytes",
         [](CaptureMarkUndo& r) { r.documentID = test::repeated('d', 1025); }, false},
        {"collectionID of 1,025 bytes in UTF-8",
         [](CaptureMarkUndo& r) { r.collectionID = QString(341, QChar(0x3042)) + "ab"; }, false},
        {"documentName of 4,096 bytes",
         [](CaptureMarkUndo& r) { r.documentName = test::repeated('n', 4096); }, true},
        {"documentName of 4,097 bytes",
         [](CaptureMarkUndo& r) { r.documentName = test::repeated('n', 4097); }, false},
        {"empty documentName", [](CaptureMarkUndo& r) { r.documentName.clear(); }, true},
        {"tab in documentName", [](CaptureMarkUndo& r) { r.documentName = "a\tb"; }, true},
        {"empty variantID", [](CaptureMarkUndo& r) { r.changes[0].variantID.clear(); }, false},
        {"variantID of 1,024 bytes",
         [](CaptureMarkUndo& r) { r.changes[0].variantID = test::repeated('v', 1024); }, true},
        {"variantID of 1,025 bytes",
         [](CaptureMarkUndo& r) { r.changes[0].variantID = test::repeated('v', 1025); }, false},
        {"control character in variantID",
         [](CaptureMarkUndo& r) { r.changes[0].variantID = QStringLiteral("v\u0085"); }, false},
        {"before equals after",
         [](CaptureMarkUndo& r) {
             r.changes[1].after = {3, 2};
         },
         false},
        {"rating 6", [](CaptureMarkUndo& r) { r.changes[0].after.rating = 6; }, false},
        {"rating -1", [](CaptureMarkUndo& r) { r.changes[0].before.rating = -1; }, false},
        {"colour 8", [](CaptureMarkUndo& r) { r.changes[0].after.color = 8; }, false},
        {"colour -1", [](CaptureMarkUndo& r) { r.changes[1].before.color = -1; }, false},
        {"rating 5 and colour 7",
         [](CaptureMarkUndo& r) {
             r.changes[0].after = {5, 7};
         },
         true},
    };
    for (const Case& c : cases) {
        CaptureMarkUndo record = validRecord();
        c.change(record);
        const std::optional<QString> failure = test::failureOf([&] { record.validate(); });
        EXPECT_EQ(failure, c.passes ? std::nullopt : std::optional(message)) << c.what;
    }
}

TEST(CaptureMarkUndoJson, RoundTripsAndRequiresEveryKey) {
    const CaptureMarkUndo record = validRecord();
    const QJsonObject object = record.toJson();
    EXPECT_EQ(CaptureMarkUndo::fromJson(object), record);
    EXPECT_EQ(
        object.value(QStringLiteral("changes")).toArray().at(0).toObject(),
        test::objectFrom(
            R"({"variantID":"v1","before":{"rating":0,"color":0},"after":{"rating":5,"color":1}})"));
    for (const QString& key : object.keys()) {
        QJsonObject missing = object;
        missing.remove(key);
        EXPECT_THROW(CaptureMarkUndo::fromJson(missing), JsonDecodingError) << key.toStdString();
    }
    QJsonObject noColor = object;
    noColor.insert(
        QStringLiteral("changes"),
        QJsonArray{test::objectFrom(
            R"({"variantID":"v1","before":{"rating":0},"after":{"rating":5,"color":1}})")});
    EXPECT_THROW(CaptureMarkUndo::fromJson(noColor), JsonDecodingError);

    CaptureMarkUndo completed = record;
    completed.completed = true;
    CaptureMarkUndo later = record;
    later.createdAt = record.createdAt.addSecs(1);
    EXPECT_NE(completed, record);
    EXPECT_NE(later, record);
}

TEST(ContainsScalar, WalksScalarsNotCodeUnits) {
    const auto isEmoji = [](char32_t scalar) { return scalar == U'\U0001F600'; };
    EXPECT_TRUE(containsScalar(QStringLiteral("a\U0001F600"), isEmoji));
    EXPECT_FALSE(containsScalar(QString(), [](char32_t) { return true; }));
    struct Case {
        QString text;
        bool control;
    };
    const Case cases[] = {
        {QStringLiteral("plain text"), false}, {QStringLiteral("tab\there"), true},
        {QStringLiteral("\u200e"), true},      {QStringLiteral("\ufeffbom"), true},
        {QStringLiteral("\u00ad"), true},      {QStringLiteral("日本語 ✓"), false},
        {QStringLiteral("\U000E0001"), true},  // a tag character, Cf outside the BMP
    };
    for (const Case& c : cases) {
        EXPECT_EQ(containsScalar(c.text, isControlScalar), c.control) << c.text.toStdString();
    }
}
