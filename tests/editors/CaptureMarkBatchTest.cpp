#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editors/CaptureMarkBatch.h"

using namespace korvane;

namespace {

using Field = CaptureMarkField;

const QString malformed = QStringLiteral("星・カラータグの応答を確認できません。");
const QString ratingChanged = QStringLiteral("星が変わりました。もう一度実行してください。");
const QString colorChanged = QStringLiteral("カラータグが変わりました。もう一度実行してください。");
const QString changedSinceRun =
    QStringLiteral("星・カラータグが後から変更されています。上書きせずに止めました。");

CaptureMarkChange change(const char* id, CaptureMarkState before, CaptureMarkState after) {
    return {QString::fromUtf8(id), before, after};
}

QStringList numberedIDs(qsizetype count, qsizetype length) {
    QStringList ids;
    for (qsizetype i = 0; i < count; ++i) {
        ids.append(QString::number(i).rightJustified(length, QLatin1Char('0')));
    }
    return ids;
}

QList<qsizetype> batchSizes(const QList<CaptureMarkBatch>& batches) {
    QList<qsizetype> sizes;
    for (const CaptureMarkBatch& batch : batches) {
        sizes.append(batch.ids.size());
    }
    return sizes;
}

}  // namespace

class MarkBatchPlanning : public test::JapaneseTest {};

TEST_F(MarkBatchPlanning, AcceptanceOfCurrentMarksForwardAndUndo) {
    struct Case {
        const char* what;
        bool undo;
        QList<CaptureMarkChange> changes;
        QList<CaptureMarkState> current;
        std::optional<QString> failure;
        QList<CaptureMarkBatch> batches;
    };
    const QList<Case> cases = {
        {"forward from the planned values",
         false,
         {change("a", {0, 0}, {5, 1})},
         {{0, 0}},
         std::nullopt,
         {{Field::rating, 0, 5, {"a"}}, {Field::color, 0, 1, {"a"}}}},
        {"forward, stars changed by hand",
         false,
         {change("ok", {0, 0}, {5, 0}), change("a", {0, 0}, {5, 0})},
         {{0, 0}, {3, 0}},
         ratingChanged,
         {}},
        {"forward, colour changed by hand",
         false,
         {change("a", {0, 0}, {5, 1})},
         {{0, 4}},
         colorChanged,
         {}},
        {"forward, rating before colour",
         false,
         {change("a", {0, 0}, {5, 1})},
         {{2, 4}},
         ratingChanged,
         {}},
        {"forward, the first failing pair decides",
         false,
         {change("a", {0, 0}, {0, 1}), change("b", {0, 0}, {5, 0})},
         {{0, 3}, {2, 0}},
         colorChanged,
         {}},
        {"forward, an untouched field may differ and is not written",
         false,
         {change("a", {2, 0}, {2, 3})},
         {{4, 0}},
         std::nullopt,
         {{Field::color, 0, 3, {"a"}}}},
        {"forward, already at the target",
         false,
         {change("a", {0, 0}, {5, 1})},
         {{5, 1}},
         ratingChanged,
         {}},
        {"undo, not yet restored",
         true,
         {change("a", {0, 0}, {5, 2})},
         {{5, 2}},
         std::nullopt,
         {{Field::rating, 5, 0, {"a"}}, {Field::color, 2, 0, {"a"}}}},
        {"undo, already restored", true, {change("a", {0, 0}, {5, 2})}, {{0, 0}}, std::nullopt, {}},
        {"undo, each field on its own",
         true,
         {change("a", {0, 0}, {5, 2})},
         {{0, 2}},
         std::nullopt,
         {{Field::color, 2, 0, {"a"}}}},
        {"undo, stars changed by hand",
         true,
         {change("a", {0, 0}, {5, 2})},
         {{3, 2}},
         changedSinceRun,
         {}},
        {"undo, colour changed by hand",
         true,
         {change("a", {0, 0}, {5, 2})},
         {{5, 6}},
         changedSinceRun,
         {}},
        {"more changes than marks",
         false,
         {change("a", {0, 0}, {5, 0}), change("b", {0, 0}, {5, 0}), change("c", {0, 0}, {5, 0})},
         {{0, 0}, {0, 0}},
         malformed,
         {}},
        {"current colour 8", false, {change("a", {0, 0}, {5, 0})}, {{0, 8}}, malformed, {}},
        {"current rating -1", false, {change("a", {0, 0}, {5, 0})}, {{-1, 0}}, malformed, {}},
        {"planned rating 6", true, {change("a", {0, 0}, {6, 0})}, {{0, 0}}, malformed, {}},
        {"planned colour -1", true, {change("a", {0, -1}, {0, 2})}, {{0, 2}}, malformed, {}},
        {"empty id", false, {change("", {0, 0}, {5, 0})}, {{0, 0}}, malformed, {}},
        {"repeated id",
         false,
         {change("a", {0, 0}, {5, 0}), change("a", {1, 0}, {5, 0})},
         {{0, 0}, {1, 0}},
         malformed,
         {}},
        // Malformed input is refused before any mark is compared.
        {"malformed wins over a hand change",
         false,
         {change("a", {0, 0}, {5, 0}), change("b", {0, 9}, {5, 0})},
         {{3, 0}, {0, 0}},
         malformed,
         {}},
        {"no changes", false, {}, {}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        QList<CaptureMarkBatch> batches;
        const std::optional<QString> failure =
            test::failureOf([&] { batches = planMarkBatches(c.changes, c.current, c.undo); });
        EXPECT_EQ(failure, c.failure) << c.what;
        EXPECT_EQ(batches, c.batches) << c.what;
    }
}

TEST_F(MarkBatchPlanning, KeysKeepTheStartingValueAndComeOutSorted) {
    const QList<CaptureMarkChange> changes = {
        change("p", {3, 2}, {5, 1}),
        change("q", {0, 0}, {5, 1}),
        change("r", {3, 2}, {5, 1}),
    };
    const QList<CaptureMarkBatch> batches =
        planMarkBatches(changes, {{3, 2}, {0, 0}, {3, 2}}, false);
    const QList<CaptureMarkBatch> expected = {
        {Field::rating, 0, 5, {"q"}},
        {Field::rating, 3, 5, {"p", "r"}},
        {Field::color, 0, 1, {"q"}},
        {Field::color, 2, 1, {"p", "r"}},
    };
    EXPECT_EQ(batches, expected);
}

TEST(MarkBatchChunking, SixtyFourIdsAndEightThousandOneHundredNinetyTwoBytes) {
    struct Case {
        const char* what;
        QStringList ids;
        QList<qsizetype> sizes;
    };
    QStringList mixed = numberedIDs(3, 10);
    mixed.insert(1, QString(8193, QLatin1Char('x')));
    const Case cases[] = {
        {"65 short ids", numberedIDs(65, 4), {64, 1}},
        {"64 short ids", numberedIDs(64, 4), {64}},
        {"200 ids of 100 bytes", numberedIDs(200, 100), {64, 64, 64, 8}},
        {"ids of 200 bytes", numberedIDs(81, 200), {40, 40, 1}},
        {"two ids of exactly 4,096 bytes share a batch", numberedIDs(3, 4096), {2, 1}},
        {"one id over the byte limit stands alone", mixed, {1, 1, 2}},
        // Bytes are UTF-8 bytes: 2,730 three-byte characters are 8,190 bytes.
        {"exactly 8,192 bytes", {QString(2730, QChar(0x3042)), QStringLiteral("ab")}, {2}},
        {"one byte past", {QString(2730, QChar(0x3042)), QStringLiteral("abc")}, {1, 1}},
    };
    const CaptureMarkBatch::Key key{Field::color, 0, 3};
    for (const Case& c : cases) {
        const QHash<CaptureMarkBatch::Key, QStringList> idsByKey{{key, c.ids}};
        const QList<CaptureMarkBatch> batches = chunkBatchIDs(key, idsByKey);
        EXPECT_EQ(batchSizes(batches), c.sizes) << c.what;
        QStringList joined;
        for (const CaptureMarkBatch& batch : batches) {
            EXPECT_EQ(batch.key(), key);
            joined += batch.ids;
        }
        EXPECT_EQ(joined, c.ids) << c.what;
    }
    EXPECT_TRUE(chunkBatchIDs(key, {}).isEmpty());
}

TEST(MarkBatchFields, RawValues) {
    EXPECT_EQ(captureMarkFieldFromRaw(0), Field::rating);
    EXPECT_EQ(captureMarkFieldFromRaw(1), Field::color);
    EXPECT_FALSE(captureMarkFieldFromRaw(2).has_value());
    EXPECT_FALSE(captureMarkFieldFromRaw(-1).has_value());
}
