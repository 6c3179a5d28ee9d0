#include <gtest/gtest.h>

#include "import/TextDecoding.h"
#include "import/TextLines.h"

namespace korvane {
namespace {

TEST(DecodeText, TriesUtf8ThenWindowsShiftJis) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"UTF-8", QByteArray("_0928_0001 \xe5\x86\x99\xe7\x9c\x9f"),
         QString::fromUtf8("_0928_0001 写真")},
        {"UTF-8 with a byte-order mark", QByteArray("\xef\xbb\xbfIMG_0001"), QString("IMG_0001")},
        {"empty", QByteArray(), QString()},
        // 写真 ① ㈱ ～ in CP932; the last three are where plain Shift-JIS differs.
        {"Windows Shift-JIS", QByteArray("\x8e\xca\x90\x5e \x87\x40\x87\x8a\x81\x60"),
         QString::fromUtf8("写真 ①㈱～")},
        {"backslash stays a backslash", QByteArray("a\\b \x82\xa0"), QString::fromUtf8("a\\b あ")},
        {"neither", QByteArray("\x82\xa0\xff\xfe"), std::nullopt},
        {"truncated double byte", QByteArray("abc\x82"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeText(c.bytes), c.expected) << c.name;
    }
}

TEST(SplitAtNewlines, EveryNewlineEndsAPiece) {
    struct Case {
        QString text;
        QStringList pieces;
    };
    const Case cases[] = {
        {"a\r\nb", {"a", "", "b"}},
        {"", {""}},
        {"a\n", {"a", ""}},
        {QString::fromUtf8("a\u2028b\u2029c\u0085d\x0b"
                           "e\x0c"
                           "f"),
         {"a", "b", "c", "d", "e", "f"}},
        {"a\tb", {"a\tb"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitAtNewlines(c.text), c.pieces) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace korvane
