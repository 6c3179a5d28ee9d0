#include "tests/editors/capture_one/CaptureOneTestSupport.h"

using namespace korvane;
using namespace korvane::test;

namespace {

const QString restoredOutcome = QStringLiteral(
    "星・カラータグは処理前に戻しました。写真の選択状態はCapture Oneで確認してください。");
const QString uncertainOutcome = QStringLiteral(
    "一部の変更を戻せたか確認できません。復元記録を残しています。「星・カラー変更を元に戻す」で再確認できます。");

QStringList ids(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

CaptureMarkUndo record(QList<CaptureMarkChange> changes) {
    CaptureMarkUndo value;
    value.id = QUuid::createUuid();
    value.listID = QUuid::createUuid();
    value.documentID = QStringLiteral("doc-1");
    value.documentName = QStringLiteral("Shoot");
    value.collectionID = QStringLiteral("col-1");
    value.createdAt = QDateTime::currentDateTimeUtc();
    value.changes = std::move(changes);
    return value;
}

// v1 and v2 from (0, 0) to 5 stars; v3 from (0, 0) to a red tag: two batches.
CaptureMarkUndo twoBatches() {
    return record({{QStringLiteral("v1"), {0, 0}, {5, 0}},
                   {QStringLiteral("v2"), {0, 0}, {5, 0}},
                   {QStringLiteral("v3"), {0, 0}, {0, 1}}});
}

using Marks = QList<std::pair<int, int>>;

Marks marksOf(SimulatedCaptureOne& capture) {
    Marks marks;
    for (const QString& id : ids({"v1", "v2", "v3", "v4"})) {
        marks.append(capture.marks(id));
    }
    return marks;
}

}  // namespace

TEST(CaptureOneMarkRun, ForwardWritesAndVerifies) {
    CaptureOneFixture f;
    f.bridge.applyMarkUndo(twoBatches(), false);
    EXPECT_EQ(marksOf(*f.capture), (Marks{{5, 0}, {5, 0}, {0, 1}, {0, 0}}));
    EXPECT_EQ(f.capture->sentKinds(),
              ids({"snapshot", "mark_read", "mark_write", "mark_write", "mark_read"}));
    // The selection is not the mark run's business.
    EXPECT_EQ(f.capture->selectedIDs(), ids({"v3"}));

    // Undo puts the before marks back.
    f.capture->sent.clear();
    f.bridge.applyMarkUndo(twoBatches(), true);
    EXPECT_EQ(marksOf(*f.capture), (Marks{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(f.capture->sentKinds(),
              ids({"snapshot", "mark_read", "mark_write", "mark_write", "mark_read"}));
}

TEST(CaptureOneMarkRun, UndoWithEverythingBackWritesNothing) {
    CaptureOneFixture f;
    f.bridge.applyMarkUndo(twoBatches(), true);
    EXPECT_EQ(f.capture->sentKinds(), ids({"snapshot", "mark_read"}));
}

TEST(CaptureOneMarkRun, UndoRunsInAnotherCollectionShowingEveryPhoto) {
    CaptureOneFixture f;
    f.bridge.applyMarkUndo(twoBatches(), false);
    SimDocument& document = *f.capture->document();
    document.collections.append(
        {QStringLiteral("album"), QStringLiteral("Picks"), ids({"v3", "v2", "v1"})});
    document.currentCollection = 1;
    EXPECT_EQ(failureOf([&] { f.bridge.applyMarkUndo(twoBatches(), false); }),
              QStringLiteral("変更したフォルダ・アルバムを開いてから実行してください。"));
    f.bridge.applyMarkUndo(twoBatches(), true);
    EXPECT_EQ(marksOf(*f.capture), (Marks{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

// A change that sets only the colour: its rating is neither written nor verified.
TEST(CaptureOneMarkRun, OnlyTheChangedMarkIsVerified) {
    CaptureOneFixture f;
    f.capture->at(QStringLiteral("mark_write"), 1, QStringLiteral("afterWrite"),
                  [](SimulatedCaptureOne& c) { c.setMarks(QStringLiteral("v3"), 4, 1); });
    f.bridge.applyMarkUndo(record({{QStringLiteral("v3"), {0, 0}, {0, 1}}}), false);
    EXPECT_EQ(f.capture->marks(QStringLiteral("v3")), std::pair(4, 1));
}

// Steps before the first write: the failure is thrown as it is, and nothing is written.
TEST(CaptureOneMarkRun, RefusalsBeforeWriting) {
    const struct {
        const char* label;
        std::function<void(SimulatedCaptureOne&)> arrange;
        CaptureMarkUndo run;
        bool undo;
        QString thrown;
        QStringList sent;
    } cases[] = {
        {"invalid record",
         [](SimulatedCaptureOne&) {},
         record({{QStringLiteral("v1"), {0, 0}, {0, 0}}}),
         false,
         QStringLiteral("星・カラータグの復元記録を確認できません。"),
         {}},
        {"not running",
         [](SimulatedCaptureOne& c) { c.setRunning(false); },
         twoBatches(),
         false,
         QStringLiteral("Capture Oneを起動し、対象の撮影フォルダかアルバムを開いてください。"),
         {}},
        {"another session",
         [](SimulatedCaptureOne& c) { c.document()->id = QStringLiteral("doc-2"); }, twoBatches(),
         true, QStringLiteral("変更したセッションを開いてから実行してください。"),
         ids({"snapshot"})},
        {"undo where a photo is not shown",
         [](SimulatedCaptureOne& c) { c.collection()->variantIDs.removeAll("v2"); }, twoBatches(),
         true, QStringLiteral("対象をもう一度確認してください。"), ids({"snapshot", "mark_read"})},
        {"forward, a rating changed by hand",
         [](SimulatedCaptureOne& c) { c.setMarks(QStringLiteral("v2"), 3, 0); }, twoBatches(),
         false, QStringLiteral("星が変わりました。もう一度実行してください。"),
         ids({"snapshot", "mark_read"})},
        {"forward, a tag changed by hand",
         [](SimulatedCaptureOne& c) { c.setMarks(QStringLiteral("v3"), 0, 4); }, twoBatches(),
         false, QStringLiteral("カラータグが変わりました。もう一度実行してください。"),
         ids({"snapshot", "mark_read"})},
        {"undo, a rating changed by hand",
         [](SimulatedCaptureOne& c) { c.setMarks(QStringLiteral("v1"), 2, 0); }, twoBatches(), true,
         QStringLiteral("星・カラータグが後から変更されています。上書きせずに止めました。"),
         ids({"snapshot", "mark_read"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CaptureOneFixture f;
        c.arrange(*f.capture);
        const Marks before = marksOf(*f.capture);
        EXPECT_EQ(failureOf([&] { f.bridge.applyMarkUndo(c.run, c.undo); }), c.thrown);
        EXPECT_EQ(f.capture->sentKinds(), c.sent);
        EXPECT_EQ(marksOf(*f.capture), before);
    }
}

// Failures once writing began: the message, the scripts, and the marks after the rollback.
TEST(CaptureOneMarkRun, RollbackRows) {
    const struct {
        const char* label;
        std::function<void(SimulatedCaptureOne&)> arrange;
        bool undo;
        QString thrown;
        QStringList sent;
        Marks after;
    } cases[] = {
        {"second batch fails before writing: restored",
         [](SimulatedCaptureOne& c) {
             c.failAt(QStringLiteral("mark_write"), 2, QStringLiteral("write"), -1712,
                      QStringLiteral("AppleEvent timed out."));
         },
         false,
         generalFailure(QStringLiteral("AppleEvent timed out."), -1712) + u'\n' + restoredOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write", "mark_read", "mark_write",
          "mark_read"},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"second batch fails after writing: restored",
         [](SimulatedCaptureOne& c) {
             c.at(QStringLiteral("mark_write"), 2, QStringLiteral("afterWrite"),
                  [](SimulatedCaptureOne& s) { s.document()->name = QStringLiteral("renamed"); });
             c.alterAnswer(QStringLiteral("mark_write"), 2,
                           [](const ScriptValue&) { return ScriptValue(); });
         },
         false,
         QStringLiteral("星・カラータグの変更結果を確認できません。復元記録は保持しています。\n") +
             restoredOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write", "mark_read", "mark_write",
          "mark_write", "mark_read"},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"a person rates a photo of the second batch first: left alone",
         [](SimulatedCaptureOne& c) {
             c.at(QStringLiteral("mark_write"), 1, QStringLiteral("afterWrite"),
                  [](SimulatedCaptureOne& s) { s.setMarks(QStringLiteral("v3"), 0, 3); });
         },
         false,
         generalFailure(
             QStringLiteral("星・カラータグが後から変更されています。上書きせずに止めました。"),
             -2700) +
             u'\n' + uncertainOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write", "mark_read", "mark_write",
          "mark_read"},
         {{0, 0}, {0, 0}, {0, 3}, {0, 0}}},
        {"a person tags a photo between test and write: short read-back, left alone",
         [](SimulatedCaptureOne& c) {
             c.at(QStringLiteral("mark_write"), 2, QStringLiteral("afterTest"),
                  [](SimulatedCaptureOne& s) { s.setMarks(QStringLiteral("v3"), 0, 6); });
         },
         false,
         QStringLiteral("カラータグの変更結果が一致しません。\n") + uncertainOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write", "mark_read", "mark_read",
          "mark_write", "mark_read"},
         {{0, 0}, {0, 0}, {0, 6}, {0, 0}}},
        {"stars short in the read-back: restored",
         [](SimulatedCaptureOne& c) {
             c.alterAnswer(QStringLiteral("mark_read"), 2, [](const ScriptValue& answer) {
                 QList<ScriptValue> items = answer.items();
                 QList<ScriptValue> ratings = items[1].items();
                 ratings[1] = ScriptValue::longInteger(4);
                 items[1] = ScriptValue::list(ratings);
                 return ScriptValue::list(items);
             });
         },
         false,
         QStringLiteral("星の変更結果が一致しません。\n") + restoredOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write", "mark_read", "mark_read",
          "mark_write", "mark_write", "mark_read"},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {"Capture One quits during the run",
         [](SimulatedCaptureOne& c) {
             c.quitAt(QStringLiteral("mark_write"), 2, QStringLiteral("write"));
         },
         false,
         openFolderFailure(QStringLiteral("Capture One got an error: Connection is invalid.")) +
             u'\n' + uncertainOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write"},
         {{5, 0}, {5, 0}, {0, 0}, {0, 0}}},
        {"the rollback's read fails",
         [](SimulatedCaptureOne& c) {
             c.failAt(QStringLiteral("mark_write"), 2, QStringLiteral("write"), -1712,
                      QStringLiteral("timed out"));
             c.failAt(QStringLiteral("mark_read"), 2, QStringLiteral("start"), -1712,
                      QStringLiteral("timed out"));
         },
         false,
         generalFailure(QStringLiteral("timed out"), -1712) + u'\n' + uncertainOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write", "mark_read"},
         {{5, 0}, {5, 0}, {0, 0}, {0, 0}}},
        {"a rollback batch fails, the next is still written",
         [](SimulatedCaptureOne& c) {
             // Both batches written, then the read-back fails; the first rollback batch fails.
             c.failAt(QStringLiteral("mark_read"), 2, QStringLiteral("start"), -1712,
                      QStringLiteral("timed out"));
             c.failAt(QStringLiteral("mark_write"), 3, QStringLiteral("write"), -1712,
                      QStringLiteral("timed out"));
         },
         false,
         generalFailure(QStringLiteral("timed out"), -1712) + u'\n' + uncertainOutcome,
         {"snapshot", "mark_read", "mark_write", "mark_write", "mark_read", "mark_read",
          "mark_write", "mark_write", "mark_read"},
         {{5, 0}, {5, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CaptureOneFixture f;
        c.arrange(*f.capture);
        EXPECT_EQ(failureOf([&] { f.bridge.applyMarkUndo(twoBatches(), c.undo); }), c.thrown);
        EXPECT_EQ(f.capture->sentKinds(), c.sent);
        if (f.capture->isRunning()) {
            EXPECT_EQ(marksOf(*f.capture), c.after);
        }
        EXPECT_EQ(f.capture->selectedIDs(), ids({"v3"}));
    }
}

// A failed undo is rolled back to what the undo started from, not to the record's before.
TEST(CaptureOneMarkRun, FailedUndoRestoresTheMarksItStartedFrom) {
    CaptureOneFixture f;
    f.bridge.applyMarkUndo(twoBatches(), false);
    f.capture->sent.clear();
    f.capture->failAt(QStringLiteral("mark_write"), 4, QStringLiteral("write"), -1712,
                      QStringLiteral("timed out"));
    EXPECT_EQ(failureOf([&] { f.bridge.applyMarkUndo(twoBatches(), true); }),
              generalFailure(QStringLiteral("timed out"), -1712) + u'\n' + restoredOutcome);
    EXPECT_EQ(marksOf(*f.capture), (Marks{{5, 0}, {5, 0}, {0, 1}, {0, 0}}));
}
