#include <gtest/gtest.h>

#include "names/NameRows.h"
#include "tests/support/ImportTestSupport.h"

using namespace korvane;

namespace {

TextRecord line(const char16_t* text, bool ocr = false, bool authoritative = false) {
    TextRecord record;
    record.text = QString::fromUtf16(text);
    record.page = 3;
    record.ocr = ocr;
    record.authoritative = authoritative;
    record.confidence = ocr ? std::optional<float>(0.5f) : std::nullopt;
    return record;
}

NamingRule rule(NameProfile profile) {
    NamingRule made;
    made.profile = profile;
    return made;
}

NameEntry entry(const QString& name, QUuid source, bool needsReview = false,
                bool excluded = false) {
    NameEntry made;
    made.name = name;
    made.original = name;
    made.sourceID = source;
    made.needsReview = needsReview;
    made.excluded = excluded;
    return made;
}

}  // namespace

TEST(MakeEntries, RecordsBecomeEntriesWithTheirReviewAndOriginal) {
    const struct {
        TextRecord record;
        NameProfile profile;
        std::vector<std::pair<const char16_t*, bool>> names;  // name, needs review
        const char16_t* original;                             // nullptr: the name itself
    } cases[] = {
        {line(u"● IMG_0001"), NameProfile::camera, {{u"IMG_0001", false}}, nullptr},
        {line(u"● Thank you for the photos"), NameProfile::camera, {}, nullptr},
        // A recognised bullet line counts only when its strict pass finds a name.
        {line(u"■ 0001", true), NameProfile::camera, {}, nullptr},
        {line(u"0001", true), NameProfile::camera, {{u"0001", true}}, u"0001"},
        {line(u"▶ IMG_0002 0003", true),
         NameProfile::camera,
         {{u"IMG_0002", true}, {u"0003", true}},
         u"▶ IMG_0002 0003"},
        {line(u"  IMG_0001.JPG  ", false, true),
         NameProfile::date,
         {{u"IMG_0001", false}},
         nullptr},
        {line(u"a/b.jpg", false, true), NameProfile::date, {}, nullptr},
        {line(u"   ", false, true), NameProfile::date, {}, nullptr},
        {line(u" 1: _0928_0001 ", true),
         NameProfile::date,
         {{u"_0928_0001", true}},
         u"1: _0928_0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.text.toStdString());
        SelectionSource source;
        source.records = {c.record};
        const QList<NameEntry> entries = makeEntries(source, rule(c.profile));
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(c.names.size()));
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const NameEntry& made = entries[i];
            EXPECT_EQ(made.name, QString::fromUtf16(c.names[static_cast<size_t>(i)].first));
            EXPECT_EQ(made.needsReview, c.names[static_cast<size_t>(i)].second);
            EXPECT_EQ(made.original, c.original ? QString::fromUtf16(c.original) : made.name);
            EXPECT_EQ(made.sourceID, source.id);
            EXPECT_FALSE(made.excluded);
            EXPECT_EQ(made.page, 3);
            EXPECT_EQ(made.confidence, c.record.confidence);
        }
    }
}

TEST(MakeEntries, NamesAreNotMergedAndOnlyStorableNamesAreKept) {
    SelectionSource source;
    source.records = {line(u"IMG_0001 IMG_0001"), line(u"IMG_0001.jpg")};
    const QList<NameEntry> entries = makeEntries(source, rule(NameProfile::camera));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_NE(entries[0].id, entries[1].id);
    EXPECT_NE(entries[1].id, entries[2].id);

    // The long-token stage does not test storability; the entry maker does.
    SelectionSource longToken;
    longToken.records = {line(u"IMG_0001")};
    longToken.records[0].text = QStringLiteral("_0928_") + QString(1100, QLatin1Char('a'));
    EXPECT_TRUE(makeEntries(longToken, rule(NameProfile::date)).isEmpty());
}

TEST(NameRows, EntriesFoldIntoOneRowPerKey) {
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QList<NameEntry> entries{
        entry(QStringLiteral("IMG_0001"), first),
        entry(QStringLiteral("img_0001.jpg"), first, true),
        entry(QStringLiteral("IMG_0002"), second, false),
        entry(QStringLiteral("IMG_0002"), first, false, false),
        entry(QStringLiteral("IMG_0003"), second, true, true),
        entry(QStringLiteral("img_0002"), second, true, true),
    };

    const QList<NameRow> anyCase = nameRows(entries, false);
    ASSERT_EQ(anyCase.size(), 2);
    EXPECT_EQ(anyCase[0].id, entries[0].id);
    EXPECT_EQ(anyCase[0].name, QStringLiteral("IMG_0001"));
    EXPECT_EQ(anyCase[0].entryIDs, (QList<QUuid>{entries[0].id, entries[1].id}));
    EXPECT_EQ(anyCase[0].sourceIDs, QList<QUuid>{first});
    EXPECT_TRUE(anyCase[0].needsReview);
    // Excluded entries belong to no row and mark none for review.
    EXPECT_EQ(anyCase[1].entryIDs, (QList<QUuid>{entries[2].id, entries[3].id}));
    EXPECT_EQ(anyCase[1].sourceIDs, (QList<QUuid>{second, first}));
    EXPECT_FALSE(anyCase[1].needsReview);

    const QList<NameRow> exactCase = nameRows(entries, true);
    ASSERT_EQ(exactCase.size(), 3);
    EXPECT_EQ(exactCase[1].name, QStringLiteral("img_0001"));
    EXPECT_TRUE(exactCase[1].needsReview);

    const QList<NameRow> doubled = nameRows(
        {entry(QStringLiteral("a.jpg.jpg"), first), entry(QStringLiteral("a"), first)}, true);
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled[0].name, QStringLiteral("a.jpg"));
    EXPECT_EQ(doubled[0].entryIDs.size(), 2);
}

TEST(AgreedNames, TwoReadingsMustAgreeAndNoneDisagree) {
    const NamingRule date = rule(NameProfile::date);
    const struct {
        QStringList texts;
        std::optional<QString> agreed;
    } cases[] = {
        {{"_0928_0001 _0928_0002", "_0928_0002 _0928_0001.jpg"}, "_0928_0001 _0928_0002"},
        {{"_0928_0001", "_0928_0002"}, std::nullopt},
        {{"_0928_0001"}, std::nullopt},
        {{"", "_0928_0001"}, std::nullopt},
        {{"no names", "_0928_0001", "_0928_0001"}, "_0928_0001"},
        {{"_0928_0001", "_0928_0001", "_0928_0002"}, std::nullopt},
        // A reading with a name outside the rule is not counted either way.
        {{"_0928_0001 IMG_0001.jpg", "_0928_0001", "_0928_0001"}, "_0928_0001"},
        {{"_0928_0001 _0928_0001", "_0928_0001"}, "_0928_0001 _0928_0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(agreedNames(c.texts, date), c.agreed);
    }
    EXPECT_EQ(agreedNames({"IMG_0001.jpg", "IMG_0001.jpg"}, rule(NameProfile::extensionOnly)),
              std::nullopt);
}
