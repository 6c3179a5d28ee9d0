#include <QTest>

#include "WorkspaceTestSupport.h"
#include "names/ListSummaries.h"
#include "names/NameRows.h"

namespace korvane::test {
namespace {

const QString listChanged = QStringLiteral("リストが変わりました。もう一度実行してください。");
const QString planChanged =
    QStringLiteral("リストか連携先が変わりました。もう一度実行してください。");

// A list of three names and a Capture One session showing them, the first two already rated.
class CaptureOneSelection : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        addNames(
            {QStringLiteral("IMG_0001"), QStringLiteral("IMG_0002"), QStringLiteral("IMG_0003")});
        harness.captureOne->openDocument(
            QStringLiteral("doc-1"), QStringLiteral("Wedding"), QStringLiteral("col-1"),
            QStringLiteral("Capture"),
            {variant(QStringLiteral("v1"), QStringLiteral("IMG_0001.CR3"), 1, 2),
             variant(QStringLiteral("v2"), QStringLiteral("IMG_0002.CR3"), 2, 4),
             variant(QStringLiteral("v3"), QStringLiteral("IMG_0003.CR3"), 3, 0)});
    }

    static SimVariant variant(const QString& id, const QString& name, int position, int rating) {
        SimVariant v;
        v.id = id;
        v.name = name;
        v.position = position;
        v.rating = rating;
        v.parentImagePath = QStringLiteral("/Shoot/") + name;
        return v;
    }

    // Runs posted calls and jobs until the store is idle again.
    void finishRun() {
        harness.executor->drain();
        EXPECT_FALSE(store().busy());
    }

    void markFiveStars() {
        ASSERT_TRUE(
            store().saveMarkingSettings(CaptureMarkingSettings{true, 5, std::nullopt, true}));
    }
};

TEST_F(CaptureOneSelection, aReadyPlanIsSelectedAtOnceWithoutMarks) {
    store().prepareSelection();
    EXPECT_TRUE(store().busy());
    EXPECT_EQ(store().progress(), QStringLiteral("Capture Oneの写真を確認しています…"));
    // Nothing reaches Capture One before the busy state could be drawn.
    EXPECT_TRUE(harness.captureOne->sent.isEmpty());
    finishRun();

    EXPECT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(), QStringLiteral("3枚をCapture Oneで選択しました。"));
    EXPECT_EQ(harness.captureOne->selectedIDs(),
              (QStringList{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")}));
    EXPECT_FALSE(store().capturePlan().has_value());
    EXPECT_FALSE(store().db().captureMarkUndo.has_value());
    const ListHistory item = active().history.last();
    EXPECT_EQ(item.kind, QStringLiteral("Capture Oneで選択"));
    EXPECT_EQ(item.note,
              QStringLiteral(
                  "選択したバリアントIDを照合して一致を確認。星・カラータグは変更していません。"));
    EXPECT_EQ(item.documentName, QStringLiteral("Wedding"));
    EXPECT_EQ(item.collectionName, QStringLiteral("Capture"));
    EXPECT_EQ(item.names.size(), 3);
    EXPECT_EQ(store().selectButtonTitle(), QStringLiteral("Capture Oneで選択"));
}

TEST_F(CaptureOneSelection, marksAreRecordedBeforeCaptureOneIsTouchedAndCanBeUndone) {
    markFiveStars();
    EXPECT_EQ(store().selectButtonTitle(), QStringLiteral("選択して★5を付ける"));
    bool recordOnDiskAtSelect = false;
    harness.captureOne->at(
        QStringLiteral("selection"), 0, QStringLiteral("select"), [&](SimulatedCaptureOne&) {
            const Database stored = StoreHarness::readDatabase();
            recordOnDiskAtSelect =
                stored.captureMarkUndo.has_value() && !stored.captureMarkUndo->completed;
        });
    store().prepareSelection();
    finishRun();

    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_TRUE(recordOnDiskAtSelect);
    EXPECT_EQ(store().status(), QStringLiteral("3枚を選択。1枚に★5を反映しました。"));
    EXPECT_EQ(harness.captureOne->marks(QStringLiteral("v3")).first, 5);
    EXPECT_EQ(harness.captureOne->marks(QStringLiteral("v1")).first, 2);
    ASSERT_TRUE(store().db().captureMarkUndo.has_value());
    EXPECT_TRUE(store().db().captureMarkUndo->completed);
    EXPECT_EQ(active().history.last().kind, QStringLiteral("Capture Oneで選択・星／カラー付与"));
    EXPECT_EQ(active().history.last().note,
              QStringLiteral("★5。既存の評価を保持。変更した写真1枚。変更後の値を照合。"));

    // Another list hides the undo; the record's own list offers it again.
    const QUuid listID = active().id;
    ASSERT_TRUE(store().createList(QStringLiteral("B"), std::nullopt));
    EXPECT_FALSE(store().canUndoMarks());
    store().openList(listID);
    ASSERT_TRUE(store().canUndoMarks());

    store().undoMarks();
    EXPECT_EQ(store().progress(), QStringLiteral("星・カラータグを変更前に戻しています…"));
    finishRun();
    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(), QStringLiteral("1枚の星・カラータグを変更前に戻しました。"));
    EXPECT_EQ(harness.captureOne->marks(QStringLiteral("v3")).first, 0);
    EXPECT_FALSE(store().db().captureMarkUndo.has_value());
    EXPECT_FALSE(store().canUndoMarks());
    const ListHistory undo = active().history.last();
    EXPECT_EQ(undo.kind, QStringLiteral("星・カラー変更を元に戻す"));
    EXPECT_TRUE(undo.names.isEmpty());
    EXPECT_EQ(undo.note,
              QStringLiteral("直前の変更1枚を記録した値に復元。写真の選択は変更していません。"));
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
}

TEST_F(CaptureOneSelection, anUnsurePlanWaitsForThePhotographer) {
    harness.captureOne->document()->variants.append(
        variant(QStringLiteral("v4"), QStringLiteral("IMG_0003.CR3"), 4, 0));
    harness.captureOne->document()->variants.last().parentImagePath =
        QStringLiteral("/Other/IMG_0003.CR3");
    harness.captureOne->collection()->variantIDs.append(QStringLiteral("v4"));
    store().prepareSelection();
    finishRun();
    ASSERT_TRUE(store().capturePlan().has_value()) << error().toStdString();
    CapturePlan plan = *store().capturePlan();
    EXPECT_FALSE(plan.isReady());
    EXPECT_EQ(plan.editor, PhotoEditor::captureOne);

    // Excluding a row while the plan waits makes the plan stale; the sheet stays.
    const PhotoList before = active();
    store().setSelectedRow(before.entries.first().id);
    store().excludeSelectedRow();
    plan.matches[2].resolvedID = QStringLiteral("v3");
    store().selectPlan(plan);
    finishRun();
    EXPECT_EQ(error(), planChanged);
    EXPECT_TRUE(store().capturePlan().has_value());

    store().includeAllNames();
    store().selectPlan(plan);
    EXPECT_EQ(store().progress(), QStringLiteral("Capture Oneで写真を選択しています…"));
    finishRun();
    EXPECT_EQ(store().status(), QStringLiteral("3枚をCapture Oneで選択しました。"));
    EXPECT_FALSE(store().capturePlan().has_value());
}

TEST_F(CaptureOneSelection, theReviewQuestionAndAListChangedMeanwhileStopTheRun) {
    QList<NameRow> rows = nameRows(active().entries, true);
    ASSERT_TRUE(store().correctName(rows.first(), QStringLiteral("IMG_0001"), false));
    harness.panels->expectAlert(Panels::firstButtonResponse + 1);
    store().prepareSelection();
    EXPECT_FALSE(store().busy());
    EXPECT_TRUE(harness.captureOne->sent.isEmpty());
    const AlertRequest asked = harness.panels->alerts().first();
    EXPECT_EQ(asked.messageText, QStringLiteral("読み取った名前を確認しましたか？"));
    EXPECT_EQ(
        asked.informativeText,
        QStringLiteral("1件に読み取りの注意があります。名前と枚数を元のファイルで確認してください。写真の名前と一致しても、読み落としまで検出できるわけではありません。"));

    store().markAllReviewed();
    store().prepareSelection();
    store().setSelectedRow(active().entries.first().id);
    store().excludeSelectedRow();
    finishRun();
    EXPECT_EQ(error(), listChanged);
    EXPECT_FALSE(store().capturePlan().has_value());
    EXPECT_TRUE(harness.captureOne->selectedIDs().isEmpty());
}

TEST_F(CaptureOneSelection, anUnfinishedRecordIsReplacedOnlyWhenThePhotographerAgrees) {
    markFiveStars();
    harness.captureOne->failAt(QStringLiteral("mark_write"), 1, QStringLiteral("write"), -1712,
                               QStringLiteral("timeout"));
    store().prepareSelection();
    finishRun();
    ASSERT_TRUE(store().db().captureMarkUndo.has_value());
    ASSERT_FALSE(store().db().captureMarkUndo->completed);
    const QUuid unfinished = store().db().captureMarkUndo->id;

    harness.panels->expectAlert(Panels::firstButtonResponse + 1);
    store().setError(std::nullopt);
    store().prepareSelection();
    EXPECT_FALSE(store().busy());
    EXPECT_FALSE(store().error().has_value());
    EXPECT_EQ(
        harness.panels->alerts().last().messageText,
        QStringLiteral("前回の星・カラー変更は完了していません。続けると、変更前に戻すための記録が新しい記録に置き換わります。"));
    EXPECT_EQ(harness.panels->alerts().last().buttonTitles,
              (QStringList{QStringLiteral("続ける"), QStringLiteral("キャンセル")}));
    EXPECT_EQ(store().db().captureMarkUndo->id, unfinished);

    // Asked once per action: the plan applied at once does not ask again.
    const qsizetype asked = harness.panels->alerts().size();
    harness.panels->expectAlert(Panels::firstButtonResponse);
    store().prepareSelection();
    finishRun();
    EXPECT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(harness.panels->alerts().size(), asked + 1);
    EXPECT_NE(store().db().captureMarkUndo->id, unfinished);
}

TEST_F(CaptureOneSelection, saveFailuresStopBeforeCaptureOneOrAfterItsRun) {
    markFiveStars();
    changeStoredFileOutside();
    store().prepareSelection();
    finishRun();
    EXPECT_EQ(error(),
              QStringLiteral("復元記録を保存できないため、Capture Oneの変更を止めました。\n") +
                  externalChangeText);
    EXPECT_FALSE(harness.captureOne->sentKinds().contains(QStringLiteral("selection")));
    EXPECT_EQ(harness.captureOne->marks(QStringLiteral("v3")).first, 0);

    harness.makeStore();
    ASSERT_TRUE(store().saveMarkingSettings(CaptureMarkingSettings::whenNoneStored()));
    changeStoredFileOutside();
    store().prepareSelection();
    finishRun();
    EXPECT_EQ(error(),
              QStringLiteral("Capture Oneの操作は完了しましたが、履歴を保存できませんでした。復元記録は保持しています。\n") +
                  externalChangeText);
    EXPECT_EQ(harness.captureOne->selectedIDs().size(), 3);
    EXPECT_TRUE(store().status().isEmpty());
}

}  // namespace
}  // namespace korvane::test
