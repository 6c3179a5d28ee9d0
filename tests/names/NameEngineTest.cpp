#include <gtest/gtest.h>

#include "names/NameEngine.h"
#include "tests/support/ImportTestSupport.h"

using namespace korvane;

namespace {

NamingRule rule(NameProfile profile, const QString& templates = QStringLiteral("_####_####"),
                bool caseSensitive = true) {
    NamingRule made;
    made.profile = profile;
    made.templates = templates;
    made.caseSensitive = caseSensitive;
    return made;
}

const NamingRule date = rule(NameProfile::date);
const NamingRule camera = rule(NameProfile::camera);
const NamingRule extensionOnly = rule(NameProfile::extensionOnly);

struct Found {
    const char16_t* name;
    bool needsReview;
};

struct Case {
    const char16_t* text;
    NamingRule rule;
    bool ocr;
    bool lenient;
    std::vector<Found> expected;
};

QString describe(const QList<ExtractedName>& names) {
    QStringList parts;
    for (const ExtractedName& name : names) {
        parts.append(name.name + (name.needsReview ? QStringLiteral(" (review)") : QString()));
    }
    return parts.join(QStringLiteral(", "));
}

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        QList<ExtractedName> expected;
        for (const Found& found : c.expected) {
            expected.append(ExtractedName{QString::fromUtf16(found.name), found.needsReview});
        }
        const QList<ExtractedName> names = extractNames(text, c.rule, c.ocr, c.lenient);
        EXPECT_EQ(names, expected) << "got: " << describe(names).toStdString();
    }
}

}  // namespace

TEST(NameEngine, StagesFindNamesAsTheRuleSays) {
    const NamingRule abc = rule(NameProfile::custom, QStringLiteral("ABC_####"));
    expectCases({
        {u"IMG_0001.JPG", date, false, true, {{u"IMG_0001", false}}},
        {u"IMG_0001.JPG", extensionOnly, false, true, {{u"IMG_0001", false}}},
        // Glued to a name character: only the long-token stage takes it, for review.
        {u"xIMG_0001", camera, false, true, {{u"xIMG_0001", true}}},
        {u"ABC_0928_0001", date, false, true, {{u"ABC_0928_0001", true}}},
        {u"_0928_0001a", date, false, true, {{u"_0928_0001a", true}}},
        // Recognised text: a glued extension is cut off, look-alike letters are read as digits.
        {u"_0928_0001jpg", date, true, false, {{u"_0928_0001", false}}},
        {u"_0928_000l", date, true, false, {{u"_0928_000l", true}}},
        {u"_0928_000l", date, false, true, {{u"_0928_000l", true}}},
        // Bare number parts and their completion.
        {u"0928_0001", date, false, true, {{u"_0928_0001", true}}},
        {u"0001", camera, false, true, {{u"0001", true}}},
        {u"0001.jpg", abc, false, true, {{u"ABC_0001", true}}},
        {u"0928_0001", date, true, false, {{u"0928_0001", true}}},
        {u"0928_0001", date, true, true, {{u"_0928_0001", true}}},
        {u"2023-10-05_final", date, false, true, {{u"2023-10-05_final", true}}},
        {u"", date, false, true, {}},
        {u"IMG_0001 と IMG_0001",
         camera,
         false,
         true,
         {{u"IMG_0001", false}, {u"IMG_0001", false}}},
        // No templates: nothing but full names and long tokens, never completed.
        {u"IMG_0001", extensionOnly, false, true, {{u"IMG_0001", true}}},
        {u"DSC_0002 0003", extensionOnly, false, true, {{u"DSC_0002", true}}},
        // Claimed text is not taken twice; results come in text order.
        {u"_0928_0002 then a.jpg", date, false, true, {{u"_0928_0002", false}, {u"a", false}}},
        {u"IMG_0001.mov", camera, false, true, {{u"IMG_0001.mov", true}}},
    });
}

TEST(NameEngine, JapaneseProseAndListNumbersDoNotGlueToNames) {
    expectCases({
        {u"_0928_0012と_0928_0034をお願いします",
         date,
         false,
         true,
         {{u"_0928_0012", false}, {u"_0928_0034", false}}},
        {u"IMG_0001.jpgとIMG_0002.jpgをお願いします",
         camera,
         false,
         true,
         {{u"IMG_0001", true}, {u"IMG_0002", true}}},
        {u"結婚式_0001.jpg", extensionOnly, false, true, {{u"結婚式_0001", false}}},
        {u"写真は花子.jpgです", extensionOnly, false, true, {{u"写真は花子", true}}},
        {u"①_0928_0001 ②_0928_0002",
         date,
         false,
         true,
         {{u"_0928_0001", false}, {u"_0928_0002", false}}},
        {u"①IMG_0001.jpg", camera, false, true, {{u"IMG_0001", true}}},
        {u"料金は15000円です", camera, false, true, {}},
        {u"2023年", camera, false, true, {}},
        {u"0928_0001を", date, false, true, {{u"_0928_0001", true}}},
        // Within one rule, only the number parts with a separator may touch Japanese script.
        {u"2023年と0928_0001",
         rule(NameProfile::custom, QStringLiteral("A####, _####_####")),
         false,
         true,
         {{u"_0928_0001", true}}},
        {u"_0928_0001jpgと", date, true, false, {{u"_0928_0001", false}}},
        // Punctuation was never part of a name, so it does not call for review.
        {u"IMG_0001.jpg。", camera, false, true, {{u"IMG_0001", false}}},
        {u"「IMG_0001.jpg」", camera, false, true, {{u"IMG_0001", false}}},
    });
}

TEST(NameEngine, FullWidthDigitsAndLettersAreReadAsAsciiForReview) {
    expectCases({
        {u"＿０９２８＿００１２", date, false, true, {{u"_0928_0012", true}}},
        {u"ＩＭＧ＿０００１．ｊｐｇ", camera, false, true, {{u"IMG_0001", true}}},
        {u"IMG_0001－IMG_0005", camera, false, true, {{u"IMG_0001", false}, {u"IMG_0005", false}}},
        {u"_0928_0001 ＿０９２８＿０００２",
         date,
         false,
         true,
         {{u"_0928_0001", false}, {u"_0928_0002", true}}},
        {u"_0928_０００1jpg", date, true, false, {{u"_0928_0001", true}}},
    });
}

TEST(NameEngine, AFullStopOrHyphenEndingASentenceDoesNotGlue) {
    expectCases({
        {u"Please retouch IMG_4588.", camera, false, true, {{u"IMG_4588", false}}},
        {u"IMG_0001.JPG.", camera, false, true, {{u"IMG_0001", false}}},
        {u"IMG_0001..", camera, false, true, {{u"IMG_0001..", true}}},
        {u"We met in 2023.", camera, false, true, {}},
        {u"_0928_0001-", date, false, true, {{u"_0928_0001", false}}},
        {u"_0928_0001-2", date, false, true, {{u"_0928_0001-2", true}}},
        {u"IMG_0001. Thanks", camera, false, true, {{u"IMG_0001", false}}},
        {u"IMG_0001.とIMG_0002", camera, false, true, {{u"IMG_0001", false}, {u"IMG_0002", false}}},
    });
}

TEST(NameEngine, CaseSettingAppliesToTemplatesOnly) {
    const NamingRule lower = rule(NameProfile::custom, QStringLiteral("img_####"), true);
    const NamingRule anyCase = rule(NameProfile::custom, QStringLiteral("img_####"), false);
    expectCases({
        {u"IMG_0001", lower, false, true, {{u"IMG_0001", true}}},
        {u"IMG_0001", anyCase, false, true, {{u"IMG_0001", false}}},
        {u"IMG_0001.JPG", lower, false, true, {{u"IMG_0001", false}}},
    });
}

TEST(NameEngine, NamesAndKeys) {
    const struct {
        const char16_t* name;
        const char16_t* normalized;
    } cases[] = {
        {u"  IMG_0001.CR3 \n", u"IMG_0001"},
        {u"IMG_0001.mov", u"IMG_0001.mov"},
        {u"a.jpg.jpg", u"a.jpg"},
        {u"か\u3099", u"が"},
        {u".jpg", u".jpg"},
        {u"a.", u"a."},
        {u"IMG.JpEg", u"IMG"},
        {u"dir/.jpg", u"dir/.jpg"},
        {u"dir.jpg/a", u"dir.jpg/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalizeName(QString::fromUtf16(c.name)), QString::fromUtf16(c.normalized))
            << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_EQ(nameKey(QStringLiteral("IMG_0001.JPG"), false), QStringLiteral("img_0001"));
    EXPECT_EQ(nameKey(QStringLiteral("IMG_0001.JPG"), true), QStringLiteral("IMG_0001"));
}

TEST(NameEngine, RuleTemplatesAndMatching) {
    NamingRule custom =
        rule(NameProfile::custom, QString::fromUtf16(u"A###, B###、C###\n D###\r\n,\u2028E#"));
    EXPECT_EQ(ruleTemplates(custom),
              (QStringList{"A###", "B###", "C###", "D###", QString::fromUtf16(u"\u2028E#")}));
    EXPECT_EQ(ruleTemplates(rule(NameProfile::date, QStringLiteral("nonsense"))),
              QStringList{"_####_####"});
    const QStringList cameraTemplates = ruleTemplates(camera);
    ASSERT_EQ(cameraTemplates.size(), 30);
    EXPECT_EQ(cameraTemplates.first(), QStringLiteral("DSC_####"));
    EXPECT_EQ(cameraTemplates.at(4), QStringLiteral("DSC_########"));
    EXPECT_EQ(cameraTemplates.last(), QStringLiteral("P########"));
    EXPECT_TRUE(ruleTemplates(extensionOnly).isEmpty());

    EXPECT_TRUE(templateMatches(QStringLiteral("IMG_####"), false, QStringLiteral("img_0001")));
    EXPECT_FALSE(templateMatches(QStringLiteral("IMG_####"), true, QStringLiteral("img_0001")));
    EXPECT_TRUE(templateMatches(QStringLiteral("A@.(#)"), true, QStringLiteral("Az.(5)")));
    EXPECT_FALSE(templateMatches(QStringLiteral("A@.(#)"), true, QStringLiteral("Az_(5)")));
    // Template characters stand for themselves, never as expression syntax.
    EXPECT_FALSE(templateMatches(QStringLiteral("a+#"), true, QStringLiteral("aa1")));
    EXPECT_TRUE(templateMatches(QStringLiteral("a b#"), true, QStringLiteral("a b1")));
    EXPECT_TRUE(ruleMatches(QStringLiteral(" IMG_0001.JPG"), camera));
    EXPECT_TRUE(ruleMatches(QStringLiteral("anything"), extensionOnly));
    EXPECT_FALSE(ruleMatches(QStringLiteral("IMG_0001"), rule(NameProfile::custom, QString())));
}

TEST(NameEngine, StorableNamesAtTheirLimits) {
    EXPECT_TRUE(isStorableName(QString(1024, QLatin1Char('a'))));
    EXPECT_FALSE(isStorableName(QString(1025, QLatin1Char('a'))));
    EXPECT_TRUE(isStorableName(QString(341, QChar(0x3042)) + QStringLiteral("a")));  // 1024 bytes
    EXPECT_FALSE(isStorableName(QString(341, QChar(0x3042)) + QStringLiteral("ab")));
    for (const char16_t* bad : {u"", u"a/b", u"a\\b", u"a\tb", u"a\u200Bb"}) {
        EXPECT_FALSE(isStorableName(QString::fromUtf16(bad)));
    }
}

TEST(NameEngine, PrefixTemplatesAndExamples) {
    const auto imgPrefix = compilePrefixTemplate(QStringLiteral("IMG_####"));
    ASSERT_TRUE(imgPrefix.has_value());
    EXPECT_EQ(imgPrefix->prefix, QStringLiteral("IMG_"));
    EXPECT_EQ(imgPrefix->suffixPattern, QStringLiteral("[0-9][0-9][0-9][0-9]"));
    EXPECT_TRUE(imgPrefix->matcher.matchesWhole(QStringLiteral("0001")));
    const auto datePrefix = compilePrefixTemplate(QStringLiteral("_####_####"));
    ASSERT_TRUE(datePrefix.has_value());
    EXPECT_EQ(datePrefix->prefix, QStringLiteral("_"));
    EXPECT_EQ(datePrefix->suffixPattern,
              QStringLiteral("[0-9][0-9][0-9][0-9]_[0-9][0-9][0-9][0-9]"));
    for (const char* none : {"####", "A@##", "ABC", "IMG_##A", "@B_##"}) {
        EXPECT_FALSE(compilePrefixTemplate(QString::fromLatin1(none)).has_value()) << none;
    }

    EXPECT_EQ(renderTemplateExample(QStringLiteral("IMG_####"), 7), QStringLiteral("IMG_0007"));
    EXPECT_EQ(renderTemplateExample(QStringLiteral("##"), 123), QStringLiteral("23"));
    EXPECT_EQ(renderTemplateExample(QStringLiteral("_####_####"), 2), QStringLiteral("_0002_0002"));
    EXPECT_EQ(renderTemplateExample(QStringLiteral("@@##"), 2), QStringLiteral("AA02"));
    // A "#" with a combining mark is a literal, in examples as in matching.
    const QString markedDigit = QString::fromUtf16(u"A#\u0301#");
    EXPECT_EQ(renderTemplateExample(markedDigit, 5), QString::fromUtf16(u"A#\u03015"));
    EXPECT_TRUE(templateMatches(markedDigit, true, QString::fromUtf16(u"A#\u03017")));
}

TEST(NameEngine, ExtensionSets) {
    EXPECT_EQ(photoExtensions().size(), 24);
    EXPECT_EQ(rawExtensions().size(), 16);
    EXPECT_TRUE(photoExtensions().contains(QStringLiteral("3fr")));
    EXPECT_FALSE(photoExtensions().contains(QStringLiteral("JPG")));
    EXPECT_FALSE(rawExtensions().contains(QStringLiteral("jpg")));

    QList<NameCandidate> candidates{{{9, 2}, QStringLiteral("b"), false},
                                    {{0, 3}, QStringLiteral("a"), true}};
    sortMatchesByLocation(candidates);
    EXPECT_EQ(candidates.first().name, QStringLiteral("a"));
}

TEST(NameEngine, FullNamesAreSoughtNearPeriodsWithTheSameResult) {
    const auto compiled = name_patterns::compiledRule(name_patterns::ruleShape(date),
                                                      name_patterns::Compilation::cached);
    const RegularExpression& fullName = *compiled->fullName;
    const QString far = QString(3000, QChar(0x3042));
    const QString wide = QString::fromUtf16(u"\U00020B9F").repeated(1100);  // two units each
    const QStringList texts{
        QStringLiteral("a.jpg b.jpg.jpg c.mov.png"),
        far + QStringLiteral(".jpg") + far + QStringLiteral("x.jpg"),
        QStringLiteral("x") + QString(1022, QLatin1Char('a')) + QStringLiteral(".jpg"),
        QStringLiteral("x") + QString(1023, QLatin1Char('a')) + QStringLiteral(".jpeg ok.tiff"),
        QStringLiteral("x") + QString(1024, QLatin1Char('a')) + QStringLiteral(".jpg"),
        wide.left(2046) + QStringLiteral(".jpg"),
        wide + QStringLiteral(".jpg"),
        QString::fromUtf16(u"写真は花子.jpgです。結婚式_0001.JPEG.と①IMG_1.heic"),
    };
    for (const QString& text : texts) {
        std::vector<TextRange> whole;
        for (const RegexMatch& match : fullName.matches(text)) {
            whole.push_back(match.range);
        }
        std::vector<TextRange> windowed;
        for (const TextRange& window : name_patterns::fullNameWindows(text)) {
            for (const RegexMatch& match : fullName.matches(
                     text, window.start, window.end(), RegularExpression::Bounds::transparent)) {
                windowed.push_back(match.range);
            }
        }
        EXPECT_EQ(windowed, whole) << text.left(40).toStdString();
    }
}
