#include <gtest/gtest.h>

#include "platform/ScriptValue.h"

using namespace korvane;

// The accessors follow one coercion table; every kind is read through every accessor here.
TEST(ScriptValue, CoercionsOfEveryKind) {
    struct Case {
        const char* label;
        ScriptValue value;
        int items;
        std::optional<QString> text;
        bool boolean;
        qint32 integer;
        const char* type;
    };
    const ScriptValue pair =
        ScriptValue::list({ScriptValue::text(QStringLiteral("a")), ScriptValue::longInteger(2)});
    const Case cases[] = {
        {"absent", ScriptValue(), 0, std::nullopt, false, 0, "null"},
        {"list", pair, 2, std::nullopt, false, 0, "list"},
        {"empty list", ScriptValue::list({}), 0, std::nullopt, false, 0, "list"},
        {"text", ScriptValue::text(QStringLiteral("5")), 0, QStringLiteral("5"), false, 0, "utxt"},
        {"true", ScriptValue::boolean(true), 0, std::nullopt, true, 0, "bool"},
        {"false", ScriptValue::boolean(false), 0, std::nullopt, false, 0, "bool"},
        {"long", ScriptValue::longInteger(-3), 0, QStringLiteral("-3"), false, -3, "long"},
        {"real", ScriptValue::real(3.0), 0, QStringLiteral("3"), false, 0, "doub"},
        {"fraction", ScriptValue::real(2.5), 0, QStringLiteral("2.5"), false, 0, "doub"},
        {"missing value", ScriptValue::missingValue(), 0, std::nullopt, false, 0, "type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.numberOfItems(), c.items);
        EXPECT_EQ(c.value.stringValue(), c.text);
        EXPECT_EQ(c.value.booleanValue(), c.boolean);
        EXPECT_EQ(c.value.int32Value(), c.integer);
        EXPECT_EQ(c.value.descriptorType(), QString::fromLatin1(c.type));
    }
}

TEST(ScriptValue, ItemsAreCountedFromOneAndAbsentOutside) {
    const ScriptValue value = ScriptValue::list(
        {ScriptValue::text(QStringLiteral("first")), ScriptValue::missingValue()});
    EXPECT_EQ(value.item(1), ScriptValue::text(QStringLiteral("first")));
    EXPECT_EQ(value.item(2), ScriptValue::missingValue());
    EXPECT_TRUE(value.item(0).isAbsent());
    EXPECT_TRUE(value.item(3).isAbsent());
    EXPECT_TRUE(ScriptValue::text(QStringLiteral("x")).item(1).isAbsent());
    // A missing value is not an absent item: the two are told apart.
    EXPECT_FALSE(value.item(2).isAbsent());
}
