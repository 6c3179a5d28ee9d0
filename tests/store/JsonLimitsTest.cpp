#include <gtest/gtest.h>
#include <QUrl>

#include "StoreTestSupport.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"
#include "store/LegacyImport.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

class JsonLimitsTest : public test::JapaneseTest {};

QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}

// An object holding one array of small arrays, each nested `depth` deep, about `size` bytes.
QByteArray nestedArrays(int depth, qsizetype size) {
    const QByteArray one = QByteArray(depth, '[') + "1" + QByteArray(depth, ']');
    QByteArray json = "{\"lists\":[";
    json.reserve(size + one.size() + 16);
    while (json.size() < size) {
        json += one + ',';
    }
    json.chop(1);
    return json + "]}";
}

QByteArray nested(int depth) {
    return "{\"a\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + "}";
}

QString unreadableAt(qint64 offset) {
    return localized("データを読み取れません。JSONの形式が正しくありません（{0}バイト目）。",
                     offset);
}

QString decodingFailure(const std::function<void()>& run) {
    try {
        run();
    } catch (const JsonDecodingError& error) {
        return error.description();
    } catch (const std::exception&) {
        return QStringLiteral("another failure");
    }
    return {};
}

// The parser takes some 200 bytes an array, so these are refused before it runs.
TEST_F(JsonLimitsTest, DocumentsNestedOrCountedPastTheLimitsAreRefusedBeforeParsing) {
    EXPECT_EQ(decodingFailure([] { json::decodeDocument(nested(65)); }), unreadableAt(5 + 63));
    EXPECT_EQ(decodingFailure([] { json::decodeDocument(nested(64)); }), QString());
    // Strings, escapes included, are skipped whole.
    EXPECT_EQ(decodingFailure(
                  [] { json::decodeDocument("{\"a\\\"[[[[\":\"" + QByteArray(100, '[') + "\"}"); }),
              QString());

    const QByteArray many = nestedArrays(8, 20'000'000);
    // The 2,000,001st array is the 7th opening of the 250,000th small one, each 18 bytes long
    // after the 10 that open the document.
    const QString tooMany = unreadableAt(10 + 249'999 * 18 + 6);
    EXPECT_EQ(decodingFailure([&] { json::decodeDocument(many); }), tooMany);

    // As "lists.json", as a backup and as the former product's data.
    Repository repository(storeRoot());
    test::putFile(storeRoot() + QStringLiteral("/lists.json"), many);
    EXPECT_EQ(decodingFailure([&] { repository.load(); }), tooMany);
    EXPECT_EQ(decodingFailure([&] { repository.restoreBackup(many, Database()); }), tooMany);
    test::writeTestFile(QStringLiteral("former/案件と設定.json"), nested(65));
    EXPECT_EQ(decodingFailure([&] {
                  importLegacyData(QUrl::fromLocalFile(test::testPath(QStringLiteral("former"))),
                                   repository, Database());
              }),
              unreadableAt(5 + 63));
}

}  // namespace
}  // namespace korvane
