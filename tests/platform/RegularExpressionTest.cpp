#include <gtest/gtest.h>

#include "platform/RegularExpression.h"

using namespace korvane;

TEST(RegularExpression, FindsMatchesWithUtf16RangesAndGroups) {
    const RegularExpression expression(QStringLiteral("(\\p{L}+)_(\\d{4})"));
    const QString text = QStringLiteral("写真_0001 と IMG_0002");
    const auto matches = expression.matches(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].range, (TextRange{0, 7}));
    EXPECT_EQ(text.mid(matches[1].group(1).start, matches[1].group(1).length),
              QStringLiteral("IMG"));
    EXPECT_EQ(matches[1].group(2), (TextRange{14, 4}));
}

TEST(RegularExpression, OptionalGroupThatDidNotTakePartIsNotFound) {
    const RegularExpression expression(QStringLiteral("a(b)?c"));
    const auto match = expression.firstMatch(QStringLiteral("xac"));
    ASSERT_TRUE(match.has_value());
    EXPECT_FALSE(match->group(1).isFound());
}

TEST(RegularExpression, SearchesOnlyTheRegionAsked) {
    const RegularExpression expression(QStringLiteral("\\d+"));
    const auto matches = expression.matches(QStringLiteral("12 34 56"), 3, 5);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].range, (TextRange{3, 2}));
}

TEST(RegularExpression, InvalidPatternThrowsAndCaseFlagApplies) {
    EXPECT_THROW(RegularExpression(QStringLiteral("(unclosed")), RegexError);
    const RegularExpression insensitive(QStringLiteral("img"), UREGEX_CASE_INSENSITIVE);
    EXPECT_TRUE(insensitive.matchesWhole(QStringLiteral("IMG")));
    EXPECT_FALSE(RegularExpression(QStringLiteral("img")).matchesWhole(QStringLiteral("IMG")));
}

TEST(RegularExpression, TransparentBoundsLetLookAroundsSeeOutsideTheRegion) {
    const RegularExpression guarded(QStringLiteral("(?<![a-z])[0-9]+(?![a-z])$"));
    const QString text = QStringLiteral("x12 34y");
    EXPECT_EQ(guarded.matches(text, 1, 3).size(), 1u);
    EXPECT_TRUE(guarded.matches(text, 1, 3, RegularExpression::Bounds::transparent).empty());
    EXPECT_TRUE(guarded.matches(text, 4, 6, RegularExpression::Bounds::transparent).empty());
    const auto atEnd =
        guarded.matches(QStringLiteral("x12 34"), 4, 6, RegularExpression::Bounds::transparent);
    ASSERT_EQ(atEnd.size(), 1u);
    EXPECT_EQ(atEnd[0].range, (TextRange{4, 2}));
}
