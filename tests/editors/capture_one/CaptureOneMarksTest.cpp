#include "tests/editors/capture_one/CaptureOneTestSupport.h"

using namespace korvane;
using namespace korvane::test;

namespace {

const QString unsupported = QStringLiteral("未対応の星・カラータグがあるため変更を止めました。");
const QString badEntry = QStringLiteral("星・カラータグの応答を確認できません。");
const QString changedSince =
    QStringLiteral("星・カラータグが後から変更されています。上書きせずに止めました。");

QStringList ids(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

// Rewrites one entry of item 2 (ratings) or 3 (colours) of a mark-read answer.
std::function<ScriptValue(const ScriptValue&)> entry(int item, int place, ScriptValue value) {
    return [=](const ScriptValue& answer) {
        QList<ScriptValue> items = answer.items();
        QList<ScriptValue> entries = items[item - 1].items();
        entries[place - 1] = value;
        items[item - 1] = ScriptValue::list(entries);
        return ScriptValue::list(items);
    };
}

CaptureMarkingSettings settings(bool automatic, std::optional<qint64> rating,
                                std::optional<CaptureColor> color, bool preserve) {
    CaptureMarkingSettings value;
    value.automatic = automatic;
    value.rating = rating;
    value.color = color;
    value.preserveExisting = preserve;
    return value;
}

}  // namespace

TEST(CaptureOneMarks, ReadsMarksByIdAfterTheBrowserWasSorted) {
    CaptureOneFixture f;
    f.capture->setMarks(QStringLiteral("v1"), 1, 0);
    f.capture->setMarks(QStringLiteral("v4"), 5, 7);
    const CaptureSnapshot snapshot = f.shownSnapshot();
    f.capture->collection()->variantIDs = ids({"v4", "v3", "v2", "v1"});
    EXPECT_EQ(f.bridge.readMarks(ids({"v4", "v1"}), snapshot),
              (QList<CaptureMarkState>{{5, 7}, {1, 0}}));
    EXPECT_EQ(f.bridge.readMarks({}, snapshot), QList<CaptureMarkState>());
    EXPECT_EQ(f.capture->sentKinds(), ids({"mark_read", "mark_read"}));
}

TEST(CaptureOneMarks, ReadFailureRows) {
    using Arrange = std::function<void(SimulatedCaptureOne&)>;
    const auto answer = [](std::function<ScriptValue(const ScriptValue&)> alter) -> Arrange {
        return [=](SimulatedCaptureOne& capture) {
            capture.alterAnswer(QStringLiteral("mark_read"), 1, alter);
        };
    };
    const struct {
        const char* label;
        Arrange arrange;
        QString thrown;
    } cases[] = {
        {"two items", answer([](const ScriptValue& a) {
             return ScriptValue::list({a.item(1), a.item(2)});
         }),
         QStringLiteral("写真の星・カラータグを読み取れません。")},
        {"ids absent", answer([](const ScriptValue& a) {
             return ScriptValue::list({ScriptValue(), a.item(2), a.item(3)});
         }),
         QStringLiteral("Capture Oneの応答が不完全です。")},
        {"a photo more than the snapshot",
         [](SimulatedCaptureOne& capture) {
             capture.document()->variants.append(
                 {QStringLiteral("v5"), QStringLiteral("IMG_0005"), true, 5, {}});
             capture.collection()->variantIDs.append(QStringLiteral("v5"));
         },
         photosChanged},
        {"ratings shorter", answer([](const ScriptValue& a) {
             return ScriptValue::list({a.item(1), ScriptValue::list({}), a.item(3)});
         }),
         photosChanged},
        {"colours absent", answer([](const ScriptValue& a) {
             return ScriptValue::list({a.item(1), a.item(2), ScriptValue()});
         }),
         photosChanged},
        {"a repeated id", answer([](const ScriptValue& a) {
             QList<ScriptValue> shown = a.item(1).items();
             shown.append(shown.first());
             QList<ScriptValue> ratings = a.item(2).items();
             ratings.append(ratings.first());
             QList<ScriptValue> colors = a.item(3).items();
             colors.append(colors.first());
             return ScriptValue::list(
                 {ScriptValue::list(shown), ScriptValue::list(ratings), ScriptValue::list(colors)});
         }),
         photosChanged},
        {"rating as a real", answer(entry(2, 2, ScriptValue::real(3.0))), badEntry},
        {"rating as text", answer(entry(2, 2, ScriptValue::text(QStringLiteral("3")))), badEntry},
        {"colour missing", answer(entry(3, 2, ScriptValue::missingValue())), badEntry},
        {"colour 8", answer(entry(3, 2, ScriptValue::longInteger(8))), unsupported},
        {"rating 6", answer(entry(2, 2, ScriptValue::longInteger(6))), unsupported},
        {"rating -1", answer(entry(2, 2, ScriptValue::longInteger(-1))), unsupported},
        {"session changed",
         [](SimulatedCaptureOne& capture) { capture.document()->id = QStringLiteral("doc-2"); },
         generalFailure(QStringLiteral("対象のセッションが変わりました。"), -2700)},
        {"collection changed",
         [](SimulatedCaptureOne& capture) { capture.collection()->id = QStringLiteral("col-2"); },
         generalFailure(QStringLiteral("対象の表示範囲が変わりました。"), -2700)},
        {"list changed while reading",
         [](SimulatedCaptureOne& capture) {
             capture.at(QStringLiteral("mark_read"), 1, QStringLiteral("afterIDs"),
                        [](SimulatedCaptureOne& c) { c.collection()->variantIDs.move(0, 3); });
         },
         generalFailure(photosChanged, -2700)},
        {"collection changed while reading",
         [](SimulatedCaptureOne& capture) {
             capture.at(QStringLiteral("mark_read"), 1, QStringLiteral("afterRead"),
                        [](SimulatedCaptureOne& c) { c.collection()->id = QStringLiteral("x"); });
         },
         generalFailure(QStringLiteral("対象の表示範囲が変わりました。"), -2700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CaptureOneFixture f;
        const CaptureSnapshot snapshot = f.shownSnapshot();
        c.arrange(*f.capture);
        EXPECT_EQ(failureOf([&] { f.bridge.readMarks(ids({"v1", "v2"}), snapshot); }), c.thrown);
        EXPECT_EQ(f.capture->sentKinds(), ids({"mark_read"}));
        // Reading writes nothing.
        for (const SimVariant& variant : f.capture->document()->variants) {
            EXPECT_EQ(std::pair(variant.rating, variant.colorTag), std::pair(0, 0));
        }
    }
    // A photo the snapshot has but the request names wrongly.
    CaptureOneFixture f;
    EXPECT_EQ(failureOf([&] { f.bridge.readMarks(ids({"v9"}), f.shownSnapshot()); }),
              QStringLiteral("対象をもう一度確認してください。"));
}

TEST(CaptureOneMarks, TargetMarks) {
    const QStringList photos = ids({"a", "b", "c", "d"});
    const QList<CaptureMarkState> current = {{0, 0}, {3, 0}, {0, 2}, {5, 1}};
    const struct {
        const char* label;
        CaptureMarkingSettings settings;
        QList<CaptureMarkState> after;
    } cases[] = {
        {"off", settings(false, 5, CaptureColor::red, false), current},
        {"5 stars, keep", settings(true, 5, std::nullopt, true), {{5, 0}, {3, 0}, {5, 2}, {5, 1}}},
        {"5 stars and red, replace",
         settings(true, 5, CaptureColor::red, false),
         {{5, 1}, {5, 1}, {5, 1}, {5, 1}}},
        // Stars and tag are kept each on their own.
        {"2 stars and blue, keep",
         settings(true, 2, CaptureColor::blue, true),
         {{2, 5}, {3, 5}, {2, 2}, {5, 1}}},
        {"purple only",
         settings(true, std::nullopt, CaptureColor::purple, false),
         {{0, 7}, {3, 7}, {0, 7}, {5, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QList<CaptureMarkChange> changes = targetMarks(photos, current, c.settings);
        ASSERT_EQ(changes.size(), photos.size());
        for (qsizetype i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].variantID, photos[i]);
            EXPECT_EQ(changes[i].before, current[i]);
            EXPECT_EQ(changes[i].after, c.after[i]);
        }
    }
    EXPECT_EQ(targetMarks(photos, current.mid(0, 2), settings(true, 1, std::nullopt, false)).size(),
              2);
}

TEST(CaptureOneMarks, PrepareMarkUndo) {
    CaptureOneFixture f;
    f.capture->setMarks(QStringLiteral("v1"), 3, 0);
    f.capture->setMarks(QStringLiteral("v2"), 5, 1);
    const CapturePlan plan = f.planFor(ids({"v1", "v2", "v4"}));

    // Off: nothing asked, even when every photo would change.
    EXPECT_EQ(f.bridge.prepareMarkUndo(plan, settings(false, 5, CaptureColor::red, false)),
              std::nullopt);
    for (qint64 rating : {0, 6}) {
        EXPECT_EQ(failureOf([&] {
                      f.bridge.prepareMarkUndo(plan, settings(false, rating, std::nullopt, false));
                  }),
                  QStringLiteral("星は1〜5から選んでください。"));
    }
    EXPECT_EQ(failureOf([&] {
                  f.bridge.prepareMarkUndo(plan, settings(true, std::nullopt, std::nullopt, false));
              }),
              QStringLiteral("自動で付ける星かカラータグを選んでください。"));
    EXPECT_TRUE(f.capture->sent.isEmpty());

    // Five stars and red, replacing: v2 already has both and is left out.
    const std::optional<CaptureMarkUndo> record =
        f.bridge.prepareMarkUndo(plan, settings(true, 5, CaptureColor::red, false));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->listID, plan.listID);
    EXPECT_EQ(record->documentID, QStringLiteral("doc-1"));
    EXPECT_EQ(record->documentName, QStringLiteral("Shoot"));
    EXPECT_EQ(record->collectionID, QStringLiteral("col-1"));
    EXPECT_FALSE(record->completed);
    EXPECT_FALSE(record->id.isNull());
    EXPECT_EQ(record->changes, (QList<CaptureMarkChange>{{QStringLiteral("v1"), {3, 0}, {5, 1}},
                                                         {QStringLiteral("v4"), {0, 0}, {5, 1}}}));

    // Five stars keeping existing ones, where every photo has stars: no record.
    f.capture->setMarks(QStringLiteral("v4"), 1, 0);
    EXPECT_EQ(f.bridge.prepareMarkUndo(plan, settings(true, 5, std::nullopt, true)), std::nullopt);
    // Nothing was written by preparing.
    EXPECT_EQ(f.capture->marks(QStringLiteral("v1")), std::pair(3, 0));
    EXPECT_EQ(f.capture->sentKinds(), ids({"mark_read", "mark_read"}));
}

TEST(CaptureOneMarks, WriteMarkBatch) {
    const auto batch = [](CaptureMarkField field, qint64 from, qint64 to, QStringList batchIDs) {
        CaptureMarkBatch value;
        value.field = field;
        value.from = from;
        value.to = to;
        value.ids = batchIDs;
        return value;
    };
    {
        CaptureOneFixture f;
        f.capture->setMarks(QStringLiteral("v2"), 0, 3);
        f.bridge.writeMarkBatch(batch(CaptureMarkField::rating, 0, 5, ids({"v1", "v2"})),
                                f.shownSnapshot());
        f.bridge.writeMarkBatch(batch(CaptureMarkField::color, 3, 6, ids({"v2"})),
                                f.shownSnapshot());
        EXPECT_EQ(f.capture->marks(QStringLiteral("v1")), std::pair(5, 0));
        EXPECT_EQ(f.capture->marks(QStringLiteral("v2")), std::pair(5, 6));
        EXPECT_EQ(f.capture->marks(QStringLiteral("v3")), std::pair(0, 0));
    }
    const CaptureMarkBatch ab = batch(CaptureMarkField::rating, 0, 5, ids({"v1", "v2"}));
    const QString unconfirmed =
        QStringLiteral("星・カラータグの変更結果を確認できません。復元記録は保持しています。");
    const struct {
        const char* label;
        std::function<void(SimulatedCaptureOne&)> arrange;
        QString thrown;
        std::pair<int, int> v1After;
    } cases[] = {
        {"a person just gave B two stars",
         [](SimulatedCaptureOne& c) { c.setMarks(QStringLiteral("v2"), 2, 0); },
         generalFailure(changedSince, -2700),
         {0, 0}},
        {"B is no longer shown",
         [](SimulatedCaptureOne& c) { c.collection()->variantIDs.removeAll(QStringLiteral("v2")); },
         generalFailure(changedSince, -2700),
         {0, 0}},
        {"session changed",
         [](SimulatedCaptureOne& c) { c.document()->id = QStringLiteral("doc-2"); },
         generalFailure(QStringLiteral("対象のセッションが変わりました。"), -2700),
         {0, 0}},
        {"collection changed after the write",
         [](SimulatedCaptureOne& c) {
             c.at(QStringLiteral("mark_write"), 1, QStringLiteral("afterWrite"),
                  [](SimulatedCaptureOne& s) { s.collection()->id = QStringLiteral("col-2"); });
         },
         generalFailure(QStringLiteral("対象の表示範囲が変わりました。"), -2700),
         {5, 0}},
        {"an error before writing",
         [](SimulatedCaptureOne& c) {
             c.failAt(QStringLiteral("mark_write"), 1, QStringLiteral("write"), -1712,
                      QStringLiteral("AppleEvent timed out."));
         },
         generalFailure(QStringLiteral("AppleEvent timed out."), -1712),
         {0, 0}},
        {"count one short",
         [](SimulatedCaptureOne& c) {
             c.alterAnswer(QStringLiteral("mark_write"), 1,
                           [](const ScriptValue&) { return ScriptValue::longInteger(1); });
         },
         unconfirmed,
         {5, 0}},
        {"count absent",
         [](SimulatedCaptureOne& c) {
             c.alterAnswer(QStringLiteral("mark_write"), 1,
                           [](const ScriptValue&) { return ScriptValue(); });
         },
         unconfirmed,
         {5, 0}},
        {"count as a real",
         [](SimulatedCaptureOne& c) {
             c.alterAnswer(QStringLiteral("mark_write"), 1,
                           [](const ScriptValue&) { return ScriptValue::real(2.0); });
         },
         unconfirmed,
         {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CaptureOneFixture f;
        const CaptureSnapshot snapshot = f.shownSnapshot();
        c.arrange(*f.capture);
        EXPECT_EQ(failureOf([&] { f.bridge.writeMarkBatch(ab, snapshot); }), c.thrown);
        EXPECT_EQ(f.capture->sentKinds(), ids({"mark_write"}));
        EXPECT_EQ(f.capture->marks(QStringLiteral("v1")), c.v1After);
    }
}
