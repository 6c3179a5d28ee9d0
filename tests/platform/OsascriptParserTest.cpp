#include <gtest/gtest.h>

#include "platform/OsascriptAnswer.h"
#include "platform/OsascriptError.h"

using namespace korvane;

namespace {

ScriptValue text(const char* value) {
    return ScriptValue::text(QString::fromUtf8(value));
}

}  // namespace

// Answers as `osascript -s s` prints them: the value in source form and a line feed.
TEST(OsascriptAnswer, ReadsTheSourceForm) {
    struct Case {
        const char* output;
        ScriptValue expected;
    };
    const Case cases[] = {
        {"", ScriptValue()},
        {"\n", ScriptValue()},
        {"3\n", ScriptValue::longInteger(3)},
        {"-600\n", ScriptValue::longInteger(-600)},
        {"3.0\n", ScriptValue::real(3.0)},
        {"-2.5\n", ScriptValue::real(-2.5)},
        {"1.0E+20\n", ScriptValue::real(1.0e20)},
        {"2147483648\n", ScriptValue::real(2147483648.0)},
        {"true\n", ScriptValue::boolean(true)},
        {"false\n", ScriptValue::boolean(false)},
        {"missing value\n", ScriptValue::missingValue()},
        {"{}\n", ScriptValue::list({})},
        {"\"\"\n", text("")},
        {"\"say \\\"hi\\\" C:\\\\raw\"\n", text("say \"hi\" C:\\raw")},
        {"\"撮影フォルダ 1\"\n", text("撮影フォルダ 1")},
        {"\"a\\tb\\nc\\rd\"\n", text("a\tb\nc\rd")},
        {"\"two\nlines\"\n", text("two\nlines")},
        {"{\"16.4.2\", {\"id-1\", \"id-2\"}, {true, false}, {1, -2}, {}, missing value}\n",
         ScriptValue::list(
             {text("16.4.2"), ScriptValue::list({text("id-1"), text("id-2")}),
              ScriptValue::list({ScriptValue::boolean(true), ScriptValue::boolean(false)}),
              ScriptValue::list({ScriptValue::longInteger(1), ScriptValue::longInteger(-2)}),
              ScriptValue::list({}), ScriptValue::missingValue()})},
        {"{{{\"deep\"}}}\n",
         ScriptValue::list({ScriptValue::list({ScriptValue::list({text("deep")})})})},
        {"{\"a, b\", \"}\"}\n", ScriptValue::list({text("a, b"), text("}")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const std::optional<ScriptValue> value = parseOsascriptAnswer(QByteArray(c.output));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
        EXPECT_EQ(value->descriptorType(), c.expected.descriptorType());
    }
}

// Forms the editor never answers with, broken text and bytes that are not UTF-8 are no answer.
TEST(OsascriptAnswer, RefusesWhatItCannotRead) {
    const char* outputs[] = {
        "{a:1}\n",
        "date \"Monday, 1 January 2024 at 00:00:00\"\n",
        "«class vrnt» id \"1\"\n",
        "\"unterminated\n",
        "{1, 2\n",
        "{1 2}\n",
        "\"bad \\q escape\"\n",
        "1.\n",
        "-\n",
        "truest\n",
        "3 4\n",
        "\"\xff\xfe\"\n",
    };
    for (const char* output : outputs) {
        SCOPED_TRACE(output);
        EXPECT_FALSE(parseOsascriptAnswer(QByteArray(output)).has_value());
    }
    EXPECT_FALSE(parseOsascriptAnswer(QByteArray(100000, '{') + QByteArray(100000, '}')));
}

TEST(OsascriptError, ReadsNumberAndMessageFromTheErrorLine) {
    struct Case {
        const char* output;
        std::optional<int> number;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"12:40: execution error: 対象のセッションが変わりました。 (-2700)\n", -2700,
         QStringLiteral("対象のセッションが変わりました。")},
        {"0:5: execution error: Capture One got an error: Can’t get document 1. (-1728)\n", -1728,
         QStringLiteral("Capture One got an error: Can’t get document 1.")},
        {"3:9: execution error: 選択数が一致しません。\r元の選択へ戻しました。 (-1728)\n", -1728,
         QStringLiteral("選択数が一致しません。\r元の選択へ戻しました。")},
        {"3:9: execution error: count (3) is off (2) (-10000)\n", -10000,
         QStringLiteral("count (3) is off (2)")},
        {"1:2: execution error: positive (42)\n", 42, QStringLiteral("positive")},
        {"1:2: execution error: no number here\n", std::nullopt, QStringLiteral("no number here")},
        {"1:2: execution error: ends in (words)\n", std::nullopt,
         QStringLiteral("ends in (words)")},
        {"4:10: syntax error: Expected end of line but found identifier. (-2741)\n", -2741,
         QStringLiteral("Expected end of line but found identifier.")},
        {"1:2: execution error:  (-2700)\n", -2700, std::nullopt},
        {"osascript: unexpected failure\n", std::nullopt,
         QStringLiteral("osascript: unexpected failure")},
        {"", std::nullopt, std::nullopt},
        // What else a real Mac prints on standard error, around the error line.
        {"osascript[18082:f07] Error loading /Library/ScriptingAdditions/Adobe Unit Types.osax/"
         "Contents/MacOS/Adobe Unit Types:  dlopen(…, 262): no suitable image found.\n"
         "osascript: OpenScripting.framework - scripting addition "
         "\"/Library/ScriptingAdditions/Adobe Unit Types.osax\" declares no loadable handlers.\n"
         "12:40: execution error: Not authorized to send Apple events to Capture One. (-1743)\n",
         -1743, QStringLiteral("Not authorized to send Apple events to Capture One.")},
        {"0:5: execution error: Capture One got an error: Can’t get document 1. (-1728)\n"
         "osascript: OpenScripting.framework - scripting addition \"x.osax\" declares no "
         "loadable handlers.\n",
         -1728, QStringLiteral("Capture One got an error: Can’t get document 1.")},
        {"1:2: execution error: 一行目 (2)\n二行目 (-2700)\nosascript: done\n", -2700,
         QStringLiteral("一行目 (2)\n二行目")},
        {"1:2: execution error: earlier (-2700)\n"
         "3:9: execution error: Capture One got an error: Connection is invalid. (-600)\n",
         -600, QStringLiteral("Capture One got an error: Connection is invalid.")},
        {"(*選択を戻します*)\n3:9: execution error: 選択数が一致しません。\r1:2: execution error: "
         "元の選択へ戻しました。 (-1728)\n",
         -1728,
         QStringLiteral("選択数が一致しません。\r1:2: execution error: 元の選択へ戻しました。")},
        // Bytes that are not UTF-8 cost the message those bytes and never the number.
        {"osascript[1:f07] Error loading /Library/ScriptingAdditions/\xff\xfe.osax\n"
         "1:2: execution error: 許可がありません。 (-1743)\n",
         -1743, QStringLiteral("許可がありません。")},
        {"1:2: execution error: bad \xff byte (-2700)\n", -2700, QStringLiteral("bad \uFFFD byte")},
        {"1:2: execution error: x (-17\xff"
         "43)\n",
         std::nullopt, QStringLiteral("x (-17\uFFFD43)")},
        {"\xff oops\n", std::nullopt, QStringLiteral("\uFFFD oops")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const OsascriptError error = parseOsascriptError(QByteArray(c.output));
        EXPECT_EQ(error.number, c.number);
        EXPECT_EQ(error.message, c.message);
    }
}
