#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editors/CapturePlan.h"

using namespace korvane;

namespace {

using Kind = CaptureMatchKind;

PhotoList listWith(const QStringList& names, bool caseSensitive = true) {
    PhotoList list;
    list.rule.caseSensitive = caseSensitive;
    for (const QString& name : names) {
        NameEntry entry;
        entry.name = name;
        entry.original = name;
        list.entries.append(entry);
    }
    return list;
}

CaptureVariant variant(const char* id, const char* name, bool visible,
                       std::optional<QString> path = std::nullopt) {
    return {QString::fromUtf8(id), QString::fromUtf8(name), visible, 1, path};
}

CaptureSnapshot snapshotOf(const QList<CaptureVariant>& variants) {
    CaptureSnapshot snapshot;
    snapshot.version = QStringLiteral("16.4");
    snapshot.documentID = QStringLiteral("doc");
    snapshot.documentName = QStringLiteral("Session");
    snapshot.collectionID = QStringLiteral("col");
    snapshot.collectionName = QStringLiteral("Capture");
    snapshot.variants = variants;
    return snapshot;
}

QStringList idsOf(const QList<CaptureVariant>& variants) {
    QStringList ids;
    for (const CaptureVariant& v : variants) {
        ids.append(v.id);
    }
    return ids;
}

CaptureMatch resolved(const char* name, std::optional<QString> id) {
    CaptureMatch match;
    match.name = QString::fromUtf8(name);
    match.kind = id ? Kind::matched : Kind::missing;
    match.resolvedID = id;
    return match;
}

}  // namespace

TEST(CapturePlanMatching, EveryKindInItsDecisionOrder) {
    const QString shared = QStringLiteral("/Shoot/Capture/IMG_0001.CR3");
    struct Case {
        const char* what;
        const char* name;
        bool caseSensitive;
        QList<CaptureVariant> variants;
        Kind kind;
        QStringList candidates;
        std::optional<QString> resolvedID;
    };
    const QList<Case> cases = {
        {"no photo has the name",
         "IMG_0001",
         true,
         {variant("a", "IMG_0002.CR3", true)},
         Kind::missing,
         {},
         {}},
        {"empty document", "IMG_0001", true, {}, Kind::missing, {}, {}},
        {"the only photo is hidden",
         "IMG_0001",
         true,
         {variant("a", "IMG_0001.CR3", false)},
         Kind::hidden,
         {"a"},
         {}},
        {"every photo is hidden",
         "IMG_0001",
         true,
         {variant("a", "IMG_0001.CR3", false, shared), variant("b", "IMG_0001.CR3", false, shared)},
         Kind::hidden,
         {"a", "b"},
         {}},
        {"one visible photo",
         "IMG_0001",
         true,
         {variant("x", "IMG_0009.CR3", true), variant("a", "IMG_0001.CR3", true)},
         Kind::matched,
         {"a"},
         QStringLiteral("a")},
        {"extension dropped on both sides",
         "IMG_0001.CR3",
         true,
         {variant("a", "IMG_0001", true)},
         Kind::matched,
         {"a"},
         QStringLiteral("a")},
        {"case ignored under a case-blind rule",
         "IMG_0001.CR3",
         false,
         {variant("a", "img_0001.cr3", true)},
         Kind::matched,
         {"a"},
         QStringLiteral("a")},
        {"case kept under a case-sensitive rule",
         "IMG_0001.CR3",
         true,
         {variant("a", "img_0001.cr3", true)},
         Kind::missing,
         {},
         {}},
        {"visible plus hidden of one image is not matched",
         "IMG_0001",
         true,
         {variant("a", "IMG_0001.CR3", false, shared), variant("b", "IMG_0001.CR3", true, shared)},
         Kind::multipleVariants,
         {"a", "b"},
         {}},
        {"three variants of one image",
         "IMG_0001",
         true,
         {variant("a", "IMG_0001.CR3", false, shared), variant("b", "IMG_0001.CR3", true, shared),
          variant("c", "IMG_0001.CR3", false, shared)},
         Kind::multipleVariants,
         {"a", "b", "c"},
         {}},
        {"only one variant has a path",
         "IMG_0001",
         true,
         {variant("a", "IMG_0001.CR3", true, shared), variant("b", "IMG_0001.CR3", true)},
         Kind::ambiguous,
         {"a", "b"},
         {}},
        {"different paths",
         "IMG_0001",
         true,
         {variant("a", "IMG_0001.CR3", true, shared),
          variant("b", "IMG_0001.CR3", true, QStringLiteral("/Other/IMG_0001.CR3"))},
         Kind::ambiguous,
         {"a", "b"},
         {}},
        {"names differing only in case, no paths",
         "IMG_0001",
         false,
         {variant("a", "IMG_0001.CR3", true), variant("b", "img_0001.CR3", true)},
         Kind::ambiguous,
         {"a", "b"},
         {}},
    };
    for (const Case& c : cases) {
        const CapturePlan plan = CapturePlan::build(
            listWith({QString::fromUtf8(c.name)}, c.caseSensitive), snapshotOf(c.variants));
        ASSERT_EQ(plan.matches.size(), 1) << c.what;
        const CaptureMatch& match = plan.matches.front();
        EXPECT_EQ(match.name, plan.names.front()) << c.what;
        EXPECT_EQ(match.kind, c.kind) << c.what;
        EXPECT_EQ(idsOf(match.candidates), c.candidates) << c.what;
        EXPECT_EQ(match.resolvedID, c.resolvedID) << c.what;
    }
}

TEST(CapturePlanBuild, FollowsTheRowsAndKeepsWhatItWasBuiltFrom) {
    PhotoList list = listWith({"B_0002", "A_0001", "B_0002.jpg", "C_0003"});
    list.entries[3].excluded = true;
    const CaptureSnapshot snapshot =
        snapshotOf({variant("a", "A_0001.CR3", true), variant("b", "B_0002.CR3", true),
                    variant("c", "C_0003.CR3", true)});
    const CapturePlan plan = CapturePlan::build(list, snapshot);
    EXPECT_EQ(plan.names, (QStringList{"B_0002", "A_0001"}));
    ASSERT_EQ(plan.matches.size(), 2);
    EXPECT_EQ(plan.matches[0].name, QStringLiteral("B_0002"));
    EXPECT_EQ(plan.resolvedIDs(), (QStringList{"b", "a"}));
    EXPECT_TRUE(plan.isReady());
    EXPECT_EQ(plan.editor, PhotoEditor::captureOne);
    EXPECT_EQ(plan.listID, list.id);
    EXPECT_EQ(plan.rule, list.rule);
    EXPECT_EQ(plan.snapshot, snapshot);
    EXPECT_FALSE(plan.id.isNull());
    EXPECT_NE(CapturePlan::build(list, snapshot).id, plan.id);
}

TEST(CapturePlanReadiness, ResolvedIDsAndIsReady) {
    struct Case {
        const char* what;
        QList<CaptureMatch> matches;
        QStringList resolvedIDs;
        bool ready;
    };
    const QList<Case> cases = {
        {"no matches", {}, {}, false},
        {"every match resolved to its own photo",
         {resolved("a", "1"), resolved("b", "2")},
         {"1", "2"},
         true},
        {"an unresolved match in the middle is skipped",
         {resolved("a", "1"), resolved("b", std::nullopt), resolved("c", "3")},
         {"1", "3"},
         false},
        {"one photo chosen twice", {resolved("a", "1"), resolved("b", "1")}, {"1", "1"}, false},
        {"one photo chosen twice, canonically",
         {resolved("a", QStringLiteral("Cafe\u0301")), resolved("b", QStringLiteral("Caf\u00e9"))},
         {QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00e9")},
         false},
    };
    for (const Case& c : cases) {
        CapturePlan plan;
        plan.matches = c.matches;
        EXPECT_EQ(plan.resolvedIDs(), c.resolvedIDs) << c.what;
        EXPECT_EQ(plan.isReady(), c.ready) << c.what;
    }
    // A list without names gives a plan without matches.
    EXPECT_FALSE(CapturePlan::build(listWith({}), snapshotOf({variant("a", "A", true)})).isReady());
}

class CaptureMatchKindTexts : public test::JapaneseTest {};

TEST_F(CaptureMatchKindTexts, ValuesAndMessages) {
    struct Case {
        Kind kind;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {Kind::matched, "matched", "一致"},
        {Kind::missing, "missing", "今の表示範囲に名前がありません"},
        {Kind::hidden, "hidden", "フィルターで非表示です"},
        {Kind::ambiguous, "ambiguous", "別の画像に同じ名前があります"},
        {Kind::multipleVariants, "multipleVariants", "バリアントを選んでください"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textValue(c.kind), QString::fromUtf8(c.value));
        EXPECT_EQ(captureMatchKindFromText(QString::fromUtf8(c.value)), c.kind);
        EXPECT_EQ(message(c.kind), QString::fromUtf8(c.message));
    }
    EXPECT_FALSE(captureMatchKindFromText(QStringLiteral("Matched")).has_value());
}
