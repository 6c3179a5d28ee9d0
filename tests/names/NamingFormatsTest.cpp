#include <gtest/gtest.h>

#include "names/NamingFormats.h"
#include "records/AppFailure.h"
#include "tests/support/ImportTestSupport.h"

using namespace korvane;

namespace {

NamingRule custom(const QString& templates) {
    NamingRule rule;
    rule.profile = NameProfile::custom;
    rule.templates = templates;
    return rule;
}

const QString countMessage = QString::fromUtf8("命名形式を1〜30個入力してください。");
const QString formatMessage = QString::fromUtf8(
    "カスタム形式は拡張子を付けず、#（数字）か@（英数字）を使って指定してください。例：_####_####");

// The message a rule is refused with, or an empty text when it is valid.
QString refusal(const NamingRule& rule) {
    try {
        validateNamingFormats(rule);
        return {};
    } catch (const AppFailure& failure) {
        return failure.message();
    }
}

QStringList formats(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list.append(QStringLiteral("F%1_####").arg(i));
    }
    return list;
}

// "#", then `clusters` characters of 101 UTF-8 bytes each, then ASCII letters up to `bytes`.
QString formatOfBytes(int bytes) {
    const QString heavy = QStringLiteral("x") + QString(50, QChar(0x0301));
    QString format = QStringLiteral("#") + heavy.repeated(10);
    return format + QString(bytes - 1 - 1010, QLatin1Char('a'));
}

}  // namespace

TEST(NamingFormats, LimitsAtAndOnePastEach) {
    test::useJapanese();
    const struct {
        const char* label;
        NamingRule rule;
        QString message;
    } cases[] = {
        {"no formats", custom(QString()), countMessage},
        {"blank formats", custom(QStringLiteral(" ,\n、 ")), countMessage},
        {"one format", custom(QStringLiteral("_####_####")), QString()},
        {"30 formats", custom(formats(30).join(',')), QString()},
        {"31 formats", custom(formats(31).join(',')), countMessage},
        {"100 characters", custom(QStringLiteral("#") + QString(99, QChar(0x3042))), QString()},
        {"101 characters", custom(QStringLiteral("#") + QString(100, QChar(0x3042))),
         formatMessage},
        {"1024 bytes", custom(formatOfBytes(1024)), QString()},
        {"1025 bytes", custom(formatOfBytes(1025)), formatMessage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.rule), c.message) << c.label;
    }
}

TEST(NamingFormats, EachFormatMustBeAPlainTemplate) {
    test::useJapanese();
    const struct {
        const char16_t* templates;
        bool valid;
    } cases[] = {
        {u"IMG_####.jpg", false},
        {u"IMG_####.CR3", false},
        {u"IMG_####.mov", true},
        {u"ABC", false},
        {u"A/B_####", false},
        {u"A\\B_####", false},
        {u"A\u200BB_####", false},
        {u"か\u3099_####", false},
        {u"が_####", true},
        {u"@@##", true},
        {u"_####_####, IMG_####.jpg", false},
        {u"\u2028_####", false},
    };
    for (const auto& c : cases) {
        const QString templates = QString::fromUtf16(c.templates);
        EXPECT_EQ(refusal(custom(templates)), c.valid ? QString() : formatMessage)
            << templates.toStdString();
    }
    // Built-in profiles pass whatever their kept text holds.
    for (NameProfile profile :
         {NameProfile::date, NameProfile::camera, NameProfile::extensionOnly}) {
        NamingRule rule = custom(QStringLiteral("nonsense/"));
        rule.profile = profile;
        EXPECT_EQ(refusal(rule), QString());
    }
}

TEST(NamingFormats, Examples) {
    test::useJapanese();
    NamingRule date = custom(QStringLiteral("nonsense"));
    date.profile = NameProfile::date;
    NamingRule camera;
    camera.profile = NameProfile::camera;
    NamingRule extensionOnly;
    extensionOnly.profile = NameProfile::extensionOnly;
    const struct {
        NamingRule rule;
        QStringList examples;
    } cases[] = {
        {date, {"_0928_0001", "_0928_0002"}},
        {custom(QStringLiteral("_####_####")), {"_0001_0001", "_0002_0002"}},
        {custom(QStringLiteral("_####_####\n@@##")), {"_0001_0001", "AA02"}},
        {custom(QStringLiteral("A#,B#,C#,D#")), {"A1", "B2", "C3"}},
        {camera, {"DSC_0001", "DSC_00002", "DSC_000003"}},
        {extensionOnly, {}},
        {custom(QString()), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namingExamples(c.rule), c.examples) << c.rule.templates.toStdString();
    }
}

TEST(NamingFormats, RawLabels) {
    test::useJapanese();
    PhotoList list;
    EXPECT_EQ(rawMatchLabel(QStringLiteral("IMG_0001"), list), std::nullopt);

    RawReference reference;
    reference.files = {{QStringLiteral("IMG_0001.CR3"), QStringLiteral("a/IMG_0001.CR3")},
                       {QStringLiteral("IMG_0002.CR3"), QStringLiteral("a/IMG_0002.CR3")},
                       {QStringLiteral("IMG_0002.CR3"), QStringLiteral("b/IMG_0002.CR3")}};
    list.reference = reference;
    list.rule.caseSensitive = true;
    const QString match = QString::fromUtf8("一致");
    const QString missing = QString::fromUtf8("RAWに名前なし");
    EXPECT_EQ(rawMatchLabel(QStringLiteral("IMG_0001"), list), match);
    EXPECT_EQ(rawMatchLabel(QStringLiteral("IMG_0002"), list), QString::fromUtf8("RAWに同名あり"));
    EXPECT_EQ(rawMatchLabel(QStringLiteral("img_0001"), list), missing);
    EXPECT_EQ(rawMatchLabel(QStringLiteral("IMG_0003"), list), missing);
    list.rule.caseSensitive = false;
    EXPECT_EQ(rawMatchLabel(QStringLiteral("img_0001"), list), match);

    const RawNameIndex index(reference, false);
    EXPECT_EQ(index.count(QStringLiteral("img_0002.jpg")), 2);
}
