#include <thread>
#include <vector>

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

// Matchers are kept and reused: nothing of one search may carry over into the next.
TEST(RegularExpression, EachSearchStartsAfreshOnAKeptMatcher) {
    const RegularExpression guarded(QStringLiteral("(?<![a-z])[0-9]+(?![a-z])$"));
    const QString text = QStringLiteral("x12 34y");
    EXPECT_TRUE(guarded.matches(text, 1, 3, RegularExpression::Bounds::transparent).empty());
    EXPECT_EQ(guarded.matches(text, 1, 3).size(), 1u);  // opaque bounds again
    EXPECT_TRUE(guarded.matches(text).empty());         // the whole text again
    const RegularExpression digits(QStringLiteral("[0-9]+"));
    EXPECT_EQ(digits.matches(QStringLiteral("12 34 56"), 3, 5).size(), 1u);
    EXPECT_TRUE(digits.matchesWhole(QStringLiteral("123456")));
    EXPECT_FALSE(digits.matchesWhole(QStringLiteral("12 34")));
    EXPECT_EQ(digits.firstMatch(QStringLiteral("ab 789"))->range, (TextRange{3, 3}));
}

TEST(RegularExpression, ThreadsSearchingWithOneExpressionEachGetTheirOwnMatches) {
    const RegularExpression numbered(QStringLiteral("(?<![0-9])([0-9]{4})(?![0-9])"));
    std::vector<int> wrong(6, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                const QString number =
                    QStringLiteral("%1").arg((i * 7 + t) % 10000, 4, 10, QLatin1Char('0'));
                const QString text = QString(static_cast<qsizetype>(t + i % 5), QLatin1Char('x')) +
                                     QStringLiteral(" ") + number + QStringLiteral(" 12345");
                const auto found = numbered.matches(text);
                const bool right = found.size() == 1 &&
                                   text.mid(found[0].group(1).start, 4) == number &&
                                   numbered.matchesWhole(number) && !numbered.matchesWhole(text);
                wrong[t] += right ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}
