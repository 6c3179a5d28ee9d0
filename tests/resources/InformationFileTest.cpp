#include <gtest/gtest.h>

#include <QJsonObject>

#include "resources/InformationFile.h"
#include "tests/support/services/MemoryInformationSource.h"

namespace korvane {
namespace {

using test::MemoryInformationSource;

TEST(InformationFileTest, AcceptsOnlyHttpsAddressesWithAHost) {
    struct Case {
        QJsonValue value;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {QJsonValue(QJsonValue::Undefined), std::nullopt},
        {QJsonValue(42), std::nullopt},
        {QJsonValue(true), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("not an address"), std::nullopt},
        {QStringLiteral("http://example.com/usage"), std::nullopt},
        {QStringLiteral("HTTPS://example.com/usage"), std::nullopt},
        {QStringLiteral("Https://example.com/usage"), std::nullopt},
        {QStringLiteral("https:///usage"), std::nullopt},
        {QStringLiteral("https://"), std::nullopt},
        {QStringLiteral("https:example.com"), std::nullopt},
        {QStringLiteral(" https://example.com"), std::nullopt},
        {QStringLiteral("https://exa mple.com/"), std::nullopt},
        {QStringLiteral("https://example.com/usage"), QStringLiteral("https://example.com/usage")},
        {QStringLiteral("https://user@example.com/a?b=c#d"),
         QStringLiteral("https://user@example.com/a?b=c#d")},
    };
    for (const Case& c : cases) {
        MemoryInformationSource source;
        if (!c.value.isUndefined()) {
            source.values.insert(QStringLiteral("UsageURL"), c.value);
        }
        const std::optional<QUrl> url = usageURL(source);
        SCOPED_TRACE(c.value.toVariant().toString().toStdString());
        ASSERT_EQ(url.has_value(), c.expected.has_value());
        if (url) {
            EXPECT_EQ(url->toString(), *c.expected);
        }
    }
}

TEST(InformationFileTest, EachGetterReadsItsKeyAnewOnEveryCall) {
    MemoryInformationSource source;
    EXPECT_FALSE(termsURL(source));
    source.values.insert(QStringLiteral("PellumTermsURL"), QStringLiteral("https://a.example/t"));
    source.values.insert(QStringLiteral("SupportURL"), QStringLiteral("https://a.example/s"));
    source.values.insert(QStringLiteral("PrivacyPolicyURL"), QStringLiteral("https://a.example/p"));
    source.values.insert(QStringLiteral("UsageURL"), QStringLiteral("https://a.example/u"));
    EXPECT_EQ(termsURL(source), QUrl(QStringLiteral("https://a.example/t")));
    EXPECT_EQ(supportURL(source), QUrl(QStringLiteral("https://a.example/s")));
    EXPECT_EQ(privacyPolicyURL(source), QUrl(QStringLiteral("https://a.example/p")));
    EXPECT_EQ(usageURL(source), QUrl(QStringLiteral("https://a.example/u")));
    source.values.insert(QStringLiteral("UsageURL"), QStringLiteral("https://b.example/u"));
    EXPECT_EQ(usageURL(source), QUrl(QStringLiteral("https://b.example/u")));
}

TEST(InformationFileTest, TheCarriedFileHasEveryLinkKey) {
    const BundleInformationSource source;
    for (const char* key :
         {"PellumArchiveURL", "PellumTermsURL", "SupportURL", "PrivacyPolicyURL", "UsageURL"}) {
        EXPECT_TRUE(source.value(QString::fromLatin1(key)).isString()) << key;
    }
    EXPECT_TRUE(source.value(QStringLiteral("CFBundleShortVersionString")).isString());
}

}  // namespace
}  // namespace korvane
