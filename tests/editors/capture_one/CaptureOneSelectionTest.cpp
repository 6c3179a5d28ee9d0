#include "tests/editors/capture_one/CaptureOneTestSupport.h"

using namespace korvane;
using namespace korvane::test;

namespace {

const QString restoredOutcome = QStringLiteral("元の選択へ戻しました。");
const QString uncertainOutcome =
    QStringLiteral("元の選択を戻せたか確認できません。Capture Oneの選択を確認してください。");
const QStringList selectionRun = {QStringLiteral("snapshot"), QStringLiteral("selection")};

QStringList ids(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

}  // namespace

TEST(CaptureOneSelection, SelectsThePlannedPhotos) {
    CaptureOneFixture f;
    const CapturePlan plan = f.planFor(ids({"v4", "v1"}));
    f.bridge.selectVariants(plan);
    EXPECT_EQ(f.capture->selectedIDs(), ids({"v1", "v4"}));
    EXPECT_TRUE(f.capture->activated);
    EXPECT_EQ(f.capture->sentKinds(), selectionRun);
    const ScriptCaptures& sent = f.capture->sent.last().captures;
    EXPECT_EQ(sent.lists.value(QStringLiteral("requestedIDs")), ids({"v4", "v1"}));
    EXPECT_EQ(sent.indices.value(QStringLiteral("indices")), (QList<int>{4, 1}));
    EXPECT_EQ(sent.lists.value(QStringLiteral("previousIDs")), ids({"v3"}));
    // Marks are not the selection's business.
    EXPECT_EQ(f.capture->marks(QStringLiteral("v4")), std::pair(0, 0));
}

TEST(CaptureOneSelection, SameSelectionInAnotherOrderIsNoChange) {
    CaptureOneFixture f;
    f.capture->variant(QStringLiteral("v1"))->selected = true;
    CapturePlan plan = f.planFor(ids({"v2"}));
    plan.snapshot.selectedIDs = ids({"v3", "v1"});
    f.bridge.selectVariants(plan);
    EXPECT_EQ(f.capture->selectedIDs(), ids({"v2"}));
}

TEST(CaptureOneSelection, NothingSelectedBeforeAndRestoreOnlyDeselects) {
    CaptureOneFixture f;
    f.capture->variant(QStringLiteral("v3"))->selected = false;
    f.capture->failAt(QStringLiteral("selection"), 1, QStringLiteral("afterSelect"), -10000,
                      QStringLiteral("busy"));
    EXPECT_EQ(failureOf([&] { f.bridge.selectVariants(f.planFor(ids({"v1"}))); }),
              generalFailure(QStringLiteral("busy\r") + restoredOutcome, -10000));
    EXPECT_TRUE(f.capture->selectedIDs().isEmpty());
}

TEST(CaptureOneSelection, VariantIndices) {
    useJapanese();
    EXPECT_EQ(CaptureOneBridge::variantIndices(ids({"c", "a"}), ids({"a", "b", "c"})),
              (QList<int>{3, 1}));
    EXPECT_EQ(CaptureOneBridge::variantIndices({}, ids({"a"})), QList<int>());
    const struct {
        QStringList requested;
        QStringList current;
        QString thrown;
    } cases[] = {
        {ids({"a"}), ids({"a", "b", "a"}), photosChanged},
        {ids({"a", "a"}), ids({"a", "b"}), photosChanged},
        // Composed and decomposed forms are one id.
        {{QStringLiteral("\u00e9")},
         {QStringLiteral("e\u0301"), QStringLiteral("\u00e9")},
         photosChanged},
        {ids({"a", "z"}), ids({"a", "b"}), QStringLiteral("対象をもう一度確認してください。")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf([&] { CaptureOneBridge::variantIndices(c.requested, c.current); }),
                  c.thrown);
    }
}

// Every failure row: what is thrown, which scripts went out, and what the selection is after.
TEST(CaptureOneSelection, FailureRows) {
    const QString changedView = QStringLiteral(
        "Capture Oneの表示範囲・写真・選択が変わりました。選択を変更せずに止めました。もう一度実行してください。");
    const QString unconfirmed =
        QStringLiteral("選択結果を確認できません。Capture Oneで確認してください。");
    using Arrange = std::function<void(SimulatedCaptureOne&, CapturePlan&)>;
    const auto atSelection = [](const char* point, SimulatedCaptureOne::Action action) -> Arrange {
        return [=](SimulatedCaptureOne& capture, CapturePlan&) {
            capture.at(QStringLiteral("selection"), 1, QString::fromLatin1(point), action);
        };
    };
    const auto failSelection = [](const char* point, int number, const char* message) -> Arrange {
        return [=](SimulatedCaptureOne& capture, CapturePlan&) {
            capture.failAt(QStringLiteral("selection"), 1, QString::fromLatin1(point), number,
                           QString::fromUtf8(message));
        };
    };
    const auto both = [](Arrange first, Arrange second) -> Arrange {
        return [=](SimulatedCaptureOne& capture, CapturePlan& plan) {
            first(capture, plan);
            second(capture, plan);
        };
    };
    struct Case {
        const char* label;
        Arrange arrange;
        QString thrown;
        QStringList sent;
        QStringList selectedAfter;
    };
    const Case cases[] = {
        {"plan not ready",
         [](SimulatedCaptureOne&, CapturePlan& plan) { plan.matches[1].resolvedID.reset(); },
         QStringLiteral("選択できない名前があります。対象を確認してください。"),
         {},
         ids({"v3"})},
        {"plan chooses one photo twice",
         [](SimulatedCaptureOne&, CapturePlan& plan) { plan.matches[1].resolvedID = "v1"; },
         QStringLiteral("選択できない名前があります。対象を確認してください。"),
         {},
         ids({"v3"})},
        {"snapshot fails",
         [](SimulatedCaptureOne& capture, CapturePlan&) { capture.documents.clear(); },
         openFolderFailure(QStringLiteral("撮影フォルダを開いてください。")),
         {QStringLiteral("snapshot")},
         {}},
        {"a filter hid a photo since the plan",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.variant(QStringLiteral("v2"))->visible = false;
         },
         changedView,
         {QStringLiteral("snapshot")},
         ids({"v3"})},
        {"the browser was sorted since the plan",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.collection()->variantIDs.move(0, 3);
         },
         changedView,
         {QStringLiteral("snapshot")},
         ids({"v3"})},
        {"another photo was clicked since the plan",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.variant(QStringLiteral("v2"))->selected = true;
         },
         changedView,
         {QStringLiteral("snapshot")},
         ids({"v2", "v3"})},
        {"another session since the plan",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.document()->id = QStringLiteral("doc-2");
         },
         changedView,
         {QStringLiteral("snapshot")},
         ids({"v3"})},
        {"a planned photo is gone from the snapshot",
         [](SimulatedCaptureOne&, CapturePlan& plan) {
             plan.matches[0].resolvedID = QStringLiteral("v9");
         },
         QStringLiteral("対象をもう一度確認してください。"),
         {QStringLiteral("snapshot")},
         ids({"v3"})},
        {"guard: session",
         atSelection("start", [](SimulatedCaptureOne& c) { c.document()->id = "doc-2"; }),
         generalFailure(QStringLiteral("対象のセッションが変わりました。"), -2700), selectionRun,
         ids({"v3"})},
        {"guard: collection",
         atSelection("start", [](SimulatedCaptureOne& c) { c.collection()->id = "col-2"; }),
         generalFailure(QStringLiteral("対象の表示範囲が変わりました。"), -2700), selectionRun,
         ids({"v3"})},
        {"guard: one more photo clicked",
         atSelection(
             "start",
             [](SimulatedCaptureOne& c) { c.variant(QStringLiteral("v4"))->selected = true; }),
         generalFailure(QStringLiteral("選択が変わりました。もう一度確認してください。"), -2700),
         selectionRun, ids({"v3", "v4"})},
        {"guard: another photo clicked",
         atSelection("start",
                     [](SimulatedCaptureOne& c) {
                         c.variant(QStringLiteral("v3"))->selected = false;
                         c.variant(QStringLiteral("v4"))->selected = true;
                     }),
         generalFailure(QStringLiteral("選択が変わりました。もう一度確認してください。"), -2700),
         selectionRun, ids({"v4"})},
        {"guard: variant order",
         atSelection("start",
                     [](SimulatedCaptureOne& c) { c.collection()->variantIDs.move(3, 0); }),
         generalFailure(photosChanged, -2700), selectionRun, ids({"v3"})},
        {"guard: target hidden",
         atSelection(
             "start",
             [](SimulatedCaptureOne& c) { c.variant(QStringLiteral("v2"))->visible = false; }),
         generalFailure(QStringLiteral("対象に非表示の写真があります。"), -2700), selectionRun,
         ids({"v3"})},
        {"deselect fails, restored", failSelection("deselect", -10000, "deselect failed"),
         generalFailure(QStringLiteral("deselect failed\r") + restoredOutcome, -10000),
         selectionRun, ids({"v3"})},
        {"select fails with a missing object, restored",
         failSelection("select", -1728, "Can’t get variant."),
         openFolderFailure(QStringLiteral("Can’t get variant.\r") + restoredOutcome), selectionRun,
         ids({"v3"})},
        {"select selects one more, restored",
         atSelection(
             "afterSelect",
             [](SimulatedCaptureOne& c) { c.variant(QStringLiteral("v4"))->selected = true; }),
         generalFailure(QStringLiteral("選択数が一致しません。\r") + restoredOutcome, -2700),
         selectionRun, ids({"v3"})},
        {"select selects another, restored",
         atSelection("afterSelect",
                     [](SimulatedCaptureOne& c) {
                         c.variant(QStringLiteral("v2"))->selected = false;
                         c.variant(QStringLiteral("v4"))->selected = true;
                     }),
         generalFailure(QStringLiteral("選択した写真が一致しません。\r") + restoredOutcome, -2700),
         selectionRun, ids({"v3"})},
        {"select fails and the reselect fails",
         both(failSelection("select", -10000, "select failed"),
              failSelection("restoreSelect", -10001, "reselect failed")),
         generalFailure(QStringLiteral("select failed\r") + uncertainOutcome, -10000),
         selectionRun,
         {}},
        {"select fails and the collection changed before the restore",
         both(failSelection("select", -10000, "select failed"),
              atSelection("restore", [](SimulatedCaptureOne& c) { c.collection()->id = "col-2"; })),
         generalFailure(QStringLiteral("select failed\r") + uncertainOutcome, -10000),
         selectionRun,
         {}},
        {"select fails and the restored selection differs",
         both(failSelection("select", -10000, "select failed"),
              atSelection("afterRestore",
                          [](SimulatedCaptureOne& c) {
                              c.variant(QStringLiteral("v3"))->selected = false;
                          })),
         generalFailure(QStringLiteral("select failed\r") + uncertainOutcome, -10000),
         selectionRun,
         {}},
        {"Capture One quits inside the change",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.quitAt(QStringLiteral("selection"), 1, QStringLiteral("select"));
         },
         openFolderFailure(QStringLiteral("Capture One got an error: Connection is invalid.\r") +
                           uncertainOutcome),
         selectionRun,
         {}},
        {"answer lists one more",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.alterAnswer(QStringLiteral("selection"), 1, [](const ScriptValue& answer) {
                 QList<ScriptValue> items = answer.items();
                 items.append(ScriptValue::text(QStringLiteral("v4")));
                 return ScriptValue::list(items);
             });
         },
         unconfirmed, selectionRun, ids({"v1", "v2"})},
        {"answer repeats one",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.alterAnswer(QStringLiteral("selection"), 1, [](const ScriptValue& answer) {
                 return ScriptValue::list({answer.item(1), answer.item(1)});
             });
         },
         unconfirmed, selectionRun, ids({"v1", "v2"})},
        {"answer absent",
         [](SimulatedCaptureOne& capture, CapturePlan&) {
             capture.alterAnswer(QStringLiteral("selection"), 1,
                                 [](const ScriptValue&) { return ScriptValue(); });
         },
         QStringLiteral("Capture Oneの応答が不完全です。"), selectionRun, ids({"v1", "v2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CaptureOneFixture f;
        CapturePlan plan = f.planFor(ids({"v1", "v2"}));
        c.arrange(*f.capture, plan);
        EXPECT_EQ(failureOf([&] { f.bridge.selectVariants(plan); }), c.thrown);
        EXPECT_EQ(f.capture->sentKinds(), c.sent);
        if (!f.capture->documents.isEmpty()) {
            EXPECT_EQ(f.capture->selectedIDs(), c.selectedAfter);
        }
        // Only a script that got through brings Capture One to the front.
        EXPECT_EQ(f.capture->activated, c.selectedAfter == ids({"v1", "v2"}));
    }
}
