#include <gtest/gtest.h>

#include "platform/UnicodeText.h"

using namespace korvane;

TEST(UnicodeText, ControlCharactersAreCcAndCf) {
    struct Case {
        QString text;
        bool expected;
    };
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("_0928_0001"), false},
        {QStringLiteral("写真 一覧"), false},
        {QStringLiteral("a\tb"), true},
        {QStringLiteral("a\nb"), true},
        {QString(QChar(0x0085)), true},
        {QStringLiteral("a") + QChar(0x200B), true},
        {QStringLiteral("a") + QChar(0x200E), true},
        {QString::fromUcs4(U"\U000E0001"), true},  // a tag character, Cf outside the BMP
        {QString(QChar(0x00A0)), false},           // no-break space is Zs
    };
    for (const Case& c : cases) {
        EXPECT_EQ(containsControlCharacter(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(UnicodeText, NormalisationCaseAndEquality) {
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const QString composed = QStringLiteral("Caf\u00e9");
    EXPECT_EQ(nfc(decomposed), composed);
    EXPECT_TRUE(textEquals(decomposed, composed));
    EXPECT_FALSE(textEquals(QStringLiteral("a"), QStringLiteral("A")));
    EXPECT_FALSE(textEquals(QStringLiteral("1"), QStringLiteral("\uFF11")));  // not compatibility
    EXPECT_EQ(lowercasedRoot(QStringLiteral("IMG_ÀİΣ")), QStringLiteral("img_ài̇ς"));
}

TEST(UnicodeText, SearchFoldingIgnoresCaseAndWidthOnly) {
    const struct {
        QString text;
        QString folded;
    } cases[] = {
        {QStringLiteral("ＡＢ"), QStringLiteral("ab")},
        {QStringLiteral("ｶﾀｶﾅ"), QStringLiteral("カタカナ")},
        {QStringLiteral("ｶﾞｲﾄﾞ"), QStringLiteral("ガイド")},
        {QStringLiteral("a\u3000b"), QStringLiteral("a b")},
        {QStringLiteral("Straße"), QStringLiteral("strasse")},
        {QStringLiteral("①"), QStringLiteral("①")},
        {QStringLiteral("Café"), QStringLiteral("café")},
        {QStringLiteral("Cafe\u0301"), QStringLiteral("café")},
        {QStringLiteral("ﬁ"), QStringLiteral("fi")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foldedForSearch(c.text), c.folded) << c.text.toStdString();
    }
    // Accents are not folded away, either way round.
    EXPECT_FALSE(foldedForSearch(QStringLiteral("Café")).contains(foldedForSearch("e")));
    EXPECT_FALSE(foldedForSearch(QStringLiteral("Cafe")).contains(foldedForSearch("é")));
}

TEST(UnicodeText, LengthsInBytesAndCharacters) {
    struct Case {
        QString text;
        qsizetype bytes;
        qsizetype characters;
    };
    const Case cases[] = {
        {QString(), 0, 0},
        {QStringLiteral("abc"), 3, 3},
        {QStringLiteral("é"), 2, 1},
        {QStringLiteral("e\u0301"), 3, 1},
        {QStringLiteral("写真"), 6, 2},
        {QString::fromUcs4(U"\U0001F468\u200D\U0001F469"), 11, 1},
        {QString::fromUcs4(U"\U0001F1EF\U0001F1F5"), 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8Length(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(utf8Length(c.text), c.text.toUtf8().size());
        EXPECT_EQ(graphemeCount(c.text), c.characters) << c.text.toStdString();
    }
}

TEST(UnicodeText, NumericValues) {
    EXPECT_TRUE(hasNumericValue(U'7'));
    EXPECT_TRUE(hasNumericValue(U'\u2460'));  // ①
    EXPECT_TRUE(hasNumericValue(U'\uFF15'));  // ５
    EXPECT_FALSE(hasNumericValue(U'a'));
    EXPECT_EQ(numericValue(U'\u2460'), 1.0);
    EXPECT_FALSE(numericValue(U'_').has_value());
}
