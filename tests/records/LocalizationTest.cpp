#include <gtest/gtest.h>

#include <QFile>

#include "platform/Preferences.h"
#include "records/LanguageStore.h"
#include "records/Localization.h"
#include "tests/support/TestFolders.h"

using namespace korvane;

namespace {

LocalizedText text(const char* templateText, QStringList arguments = {}) {
    LocalizedText value(templateText);
    value.arguments = std::move(arguments);
    return value;
}

QString writeTable(const QByteArray& json) {
    return test::writeTestFile(QStringLiteral("English.json"), json);
}

const QString ja = QStringLiteral("ja");
const QString en = QStringLiteral("en");

}  // namespace

TEST(Localized, FillsPlaceholdersAfterTranslation) {
    struct Case {
        LocalizedText text;
        QString expected;
    };
    const Case cases[] = {
        {text("{0}件", {"12"}), QStringLiteral("12件")},
        {text("{0}件"), QStringLiteral("{0}件")},
        {text("{0}と{0}", {"a"}), QStringLiteral("aとa")},
        {text("{0}です", {"{0}"}), QStringLiteral("{0}です")},
        {text("{01}と{0}", {"a", "b"}), QStringLiteral("bとa")},
        {text("{ 0}{a}{-1}{+1}", {"x", "y"}), QStringLiteral("{ 0}{a}{-1}{+1}")},
        {text("{12345678901234567890}", {"x"}), QStringLiteral("{12345678901234567890}")},
        {text("{1}", {"a"}), QStringLiteral("{1}")},
        {text("余り", {"a", "b"}), QStringLiteral("余り")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localized(c.text, ja), c.expected) << c.text.templateText.toStdString();
    }
}

TEST(Localized, InterpolationNumbersArgumentsInOrder) {
    LocalizedText value;
    value.appendNumberArgument(-5).appendLiteral(QStringLiteral("と")).appendNumberArgument(1234567)
        .appendTextArgument(QStringLiteral("x"));
    EXPECT_EQ(value.templateText, QStringLiteral("{0}と{1}{2}"));
    EXPECT_EQ(value.arguments, (QStringList{"-5", "1234567", "x"}));

    setStandardPreferences(makeMemoryPreferences());
    standardPreferences()->setValue(QStringLiteral("KorvaneInterfaceLanguage"), ja);
    EXPECT_EQ(localized("{0}件のうち{1}件", 10, QStringLiteral("3")), QStringLiteral("10件のうち3件"));
}

TEST(Localized, EnglishTableReordersAndMatchesByCanonicalEquivalence) {
    resetEnglishTableForTesting(writeTable(R"({
        "{0}から{1}へ": "to {1} from {0}",
        "写真Cafe\u0301": "cafe",
        "末尾 ": "trailing",
        "\uff11件": "one item"
    })"));
    EXPECT_EQ(localized(text("{0}から{1}へ", {"a", "b"}), en), QStringLiteral("to b from a"));
    EXPECT_EQ(translate(QStringLiteral("写真Cafe\u0301"), en), QStringLiteral("cafe"));
    EXPECT_EQ(translate(QStringLiteral("写真Caf\u00e9"), en), QStringLiteral("cafe"));
    EXPECT_EQ(translate(QStringLiteral("末尾"), en), QStringLiteral("末尾"));
    EXPECT_EQ(translate(QStringLiteral("1件"), en), QStringLiteral("1件"));
}

TEST(Localized, TableIsReadOnlyForEnglishAndBrokenTablesAreEmpty) {
    const QString path = writeTable(R"({"写真": "Photo"})");
    resetEnglishTableForTesting(path);
    EXPECT_EQ(localized(text("写真"), ja), QStringLiteral("写真"));
    EXPECT_EQ(englishTableLoadCountForTesting(), 0);
    EXPECT_EQ(localized(text("写真"), en), QStringLiteral("Photo"));
    EXPECT_EQ(localized(text("写真"), en), QStringLiteral("Photo"));
    EXPECT_EQ(englishTableLoadCountForTesting(), 1);

    for (const QByteArray& broken : {QByteArray("[]"), QByteArray(R"({"写真": 1})"),
                                     QByteArray("{\"写真\": \"Photo\""), QByteArray()}) {
        resetEnglishTableForTesting(writeTable(broken));
        EXPECT_EQ(localized(text("{0}写真", {"3"}), en), QStringLiteral("3写真")) << broken.toStdString();
    }
    resetEnglishTableForTesting(test::testPath(QStringLiteral("missing.json")));
    EXPECT_EQ(localized(text("{0}写真", {"3"}), en), QStringLiteral("3写真"));
}

TEST(Localized, DefaultLanguageFollowsTheStoredChoiceAtOnce) {
    resetEnglishTableForTesting(writeTable(R"({"写真": "Photo"})"));
    const QString key = QStringLiteral("KorvaneInterfaceLanguage");
    standardPreferences()->setValue(key, en);
    EXPECT_EQ(localized("写真"), QStringLiteral("Photo"));
    standardPreferences()->setValue(key, ja);
    EXPECT_EQ(localized("写真"), QStringLiteral("写真"));
}

TEST(LanguageResolution, PicksTheFirstSupportedPreferredLanguage) {
    struct Case {
        QStringList preferred;
        AppLanguage choice;
        QString expected;
    };
    const Case cases[] = {
        {{"ja-JP", "en-US"}, AppLanguage::system, "ja"},
        {{"en-GB", "ja-JP"}, AppLanguage::system, "en"},
        {{"fr-FR", "ja_JP", "en"}, AppLanguage::system, "ja"},
        {{"JA"}, AppLanguage::system, "ja"},
        {{"fr-FR", "de"}, AppLanguage::system, "en"},
        {{}, AppLanguage::system, "en"},
        {{"en-US"}, AppLanguage::japanese, "ja"},
        {{"ja-JP"}, AppLanguage::english, "en"},
        {{"jav"}, AppLanguage::system, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvedLanguageCode(c.preferred, c.choice), c.expected) << c.preferred.join(",").toStdString();
    }
}

TEST(LanguageStore, ReadsAnythingUnknownAsSystemAndPersistsEveryAssignment) {
    const QString key = QStringLiteral("KorvaneInterfaceLanguage");
    struct Case {
        QVariant stored;
        AppLanguage expected;
    };
    const Case cases[] = {
        {QVariant(), AppLanguage::system},
        {QVariant(QStringLiteral("ja")), AppLanguage::japanese},
        {QVariant(QStringLiteral("en")), AppLanguage::english},
        {QVariant(QStringLiteral("fr")), AppLanguage::system},
        {QVariant(QString()), AppLanguage::system},
        {QVariant(1), AppLanguage::system},
    };
    for (const Case& c : cases) {
        auto defaults = makeMemoryPreferences();
        if (c.stored.isValid()) {
            defaults->setValue(key, c.stored);
        }
        LanguageStore store(defaults);
        EXPECT_EQ(store.choice(), c.expected) << c.stored.toString().toStdString();
    }

    auto defaults = makeMemoryPreferences();
    defaults->setValue(key, QStringLiteral("de"));
    LanguageStore store(defaults);
    int notified = 0;
    QObject::connect(&store, &LanguageStore::choiceChanged, [&] {
        EXPECT_EQ(defaults->value(key).toString(), textValue(store.choice()));
        ++notified;
    });
    store.setChoice(AppLanguage::english);
    EXPECT_EQ(defaults->value(key).toString(), QStringLiteral("en"));
    defaults->remove(key);
    store.setChoice(AppLanguage::english);
    EXPECT_EQ(defaults->value(key).toString(), QStringLiteral("en"));
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(displayName(AppLanguage::japanese), QStringLiteral("日本語"));
    EXPECT_EQ(displayName(AppLanguage::english), QStringLiteral("English"));
}
