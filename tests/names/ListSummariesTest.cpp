#include <gtest/gtest.h>

#include "names/ListSummaries.h"
#include "names/NameRows.h"
#include "names/NameEngine.h"
#include "names/NamingFormats.h"
#include "records/AppFailure.h"
#include "tests/support/ImportTestSupport.h"

using namespace korvane;

namespace {

NameEntry entry(const char* name, bool needsReview = false, bool excluded = false) {
    NameEntry made;
    made.name = QString::fromLatin1(name);
    made.needsReview = needsReview;
    made.excluded = excluded;
    return made;
}

NamingRule rule(NameProfile profile, const QString& templates, bool caseSensitive = true) {
    NamingRule made;
    made.profile = profile;
    made.templates = templates;
    made.caseSensitive = caseSensitive;
    return made;
}

}  // namespace

TEST(ListSummaries, NamesAndCounts) {
    const struct {
        const char* label;
        QList<NameEntry> entries;
        bool caseSensitive;
        QStringList names;
        qsizetype duplicates;
        qsizetype reviews;
    } cases[] = {
        {"no entries", {}, true, {}, 0, 0},
        {"all excluded", {entry("a", true, true), entry("b", false, true)}, true, {}, 0, 0},
        {"one row of two", {entry("IMG_1"), entry("IMG_1.jpg", true)}, true, {"IMG_1"}, 1, 1},
        {"one excluded", {entry("IMG_1"), entry("IMG_1", true, true)}, true, {"IMG_1"}, 0, 0},
        {"case folded",
         {entry("A", true), entry("a", true), entry("a", true), entry("b")},
         false,
         {"A", "b"},
         2,
         1},
        {"case kept", {entry("A", true), entry("a"), entry("b")}, true, {"A", "a", "b"}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PhotoList list;
        list.entries = c.entries;
        list.rule.caseSensitive = c.caseSensitive;
        EXPECT_EQ(rowNames(list), c.names);
        EXPECT_EQ(duplicateCount(list), c.duplicates);
        EXPECT_EQ(reviewCount(list), c.reviews);
        const QList<NameRow> rows = nameRows(list.entries, list.rule.caseSensitive);
        EXPECT_EQ(rowNames(rows), c.names);
        EXPECT_EQ(duplicateCount(list, rows), c.duplicates);
        EXPECT_EQ(reviewCount(rows), c.reviews);
    }
}

TEST(ListSummaries, RuleLabels) {
    test::useJapanese();
    const QString standard = QString::fromUtf8("標準（_日付4桁_4桁連番）");
    const QString customLabel = QString::fromUtf8("カスタム形式");
    EXPECT_EQ(summary(NamingRule{}), standard);
    EXPECT_EQ(summary(rule(NameProfile::date, QStringLiteral("nonsense"))), standard);
    EXPECT_EQ(summary(rule(NameProfile::custom, QStringLiteral("A_####\nB_####"))),
              QString::fromUtf8("カスタム形式（A_####, B_####）"));
    EXPECT_EQ(summary(rule(NameProfile::custom, QStringLiteral(" \n "))), customLabel);
    EXPECT_EQ(summary(rule(NameProfile::extensionOnly, QStringLiteral("A_####"))), customLabel);
    const QString cameraLabel = summary(rule(NameProfile::camera, QString()));
    EXPECT_TRUE(cameraLabel.startsWith(QString::fromUtf8("カスタム形式（DSC_####, DSC_#####,")));
    EXPECT_TRUE(cameraLabel.endsWith(QString::fromUtf8("P########）")));
}

TEST(ListSummaries, LegacyRulesBecomeEditable) {
    const NamingRule camera = rule(NameProfile::camera, QStringLiteral("ignored"), false);
    const NamingRule converted = convertLegacyRule(camera);
    EXPECT_EQ(converted.profile, NameProfile::custom);
    EXPECT_FALSE(converted.caseSensitive);
    EXPECT_EQ(ruleTemplates(converted), ruleTemplates(camera));
    EXPECT_EQ(convertLegacyRule(converted), converted);

    const NamingRule extensionOnly =
        convertLegacyRule(rule(NameProfile::extensionOnly, QStringLiteral("A_####")));
    EXPECT_EQ(extensionOnly, rule(NameProfile::custom, QString()));
    EXPECT_THROW(validateNamingFormats(extensionOnly), AppFailure);

    const NamingRule date = rule(NameProfile::date, QStringLiteral("x"), false);
    EXPECT_EQ(convertLegacyRule(date), date);
}
