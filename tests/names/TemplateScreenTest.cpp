#include <gtest/gtest.h>
#include <unicode/uniset.h>

#include "names/NameEngine.h"
#include "names/TemplateScreen.h"
#include "platform/UnicodeText.h"

using namespace korvane;
using namespace korvane::name_patterns;

namespace {

NamingRule rule(NameProfile profile, bool caseSensitive, const QString& templates = {}) {
    NamingRule made;
    made.profile = profile;
    made.caseSensitive = caseSensitive;
    made.templates = templates;
    return made;
}

// Custom formats whose letters fold to other letters, to several letters, or not at all.
const QString foldingFormats =
    QString::fromUtf16(u"Maß##, ǅ@#, K##, Σ_##, ﬀ##, İ#, A-#@#, ##x##, DSC_#\u0301#");

// What ICU itself counts as the same letter as any letter of the formats, ignoring case, with
// letters whose folding is several letters and their expansions.
QStringList standIns(const QStringList& templates) {
    QString letters;
    for (const QString& templ : templates) {
        letters += templ;
    }
    icu::UnicodeSet set;
    for (QChar unit : letters) {
        set.add(unit.unicode());
    }
    set.closeOver(USET_CASE_INSENSITIVE);
    QStringList found;
    for (int32_t i = 0; i < set.getRangeCount(); ++i) {
        for (UChar32 c = set.getRangeStart(i); c <= set.getRangeEnd(i); ++c) {
            found.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        }
    }
    for (const char16_t* extra :
         {u"ß", u"ẞ", u"ss",      u"SS", u"ﬀ", u"ff",     u"FF", u"ﬅ", u"ſt",
          u"ŉ", u"İ", u"i\u0307", u"ı",  u"ǰ", u"\u212A", u"Å",  u"ſ", u"ᴅ",
          u"ς", u"σ", u"Σ",       u"Ǆ",  u"ǆ", u"Dž",     u"O",  u"l", u"x"}) {
        found.append(QString::fromUtf16(extra));
    }
    return found;
}

// Every template's example with each of its characters in turn replaced by each stand-in.
QStringList variedExamples(const QStringList& templates) {
    const QStringList replacements = standIns(templates);
    QStringList texts;
    for (const QString& templ : templates) {
        const QString example = renderTemplateExample(templ, 1234567);
        texts.append(example);
        for (qsizetype at = 0; at < example.size(); ++at) {
            for (const QString& replacement : replacements) {
                texts.append(QStringLiteral("1,") + example.left(at) + replacement +
                             example.mid(at + 1) + QStringLiteral(",3"));
            }
        }
    }
    return texts;
}

}  // namespace

// The screen only ever spares expressions that find nothing; ICU's own matching is the judge.
TEST(TemplateScreen, NeverRulesOutATemplateWhoseExpressionsMatch) {
    for (const NamingRule& tried :
         {rule(NameProfile::camera, false), rule(NameProfile::camera, true),
          rule(NameProfile::custom, false, foldingFormats),
          rule(NameProfile::custom, true, foldingFormats)}) {
        const auto compiled = compiledRule(ruleShape(tried), Compilation::cached);
        int spared = 0;
        for (const QString& text : variedExamples(compiled->templates)) {
            const TemplateScreen::Possible possible = compiled->screen.possibleTemplates(text);
            for (size_t i = 0; i < compiled->exactForms.size(); ++i) {
                const std::string where =
                    (compiled->templates[static_cast<qsizetype>(i)] + QStringLiteral(" in ") + text)
                        .toStdString();
                if (!possible.withDigits[i]) {
                    ++spared;
                    ASSERT_TRUE(compiled->exactForms[i]->matches(text).empty()) << where;
                    const QString name = text.mid(2, text.size() - 4);
                    ASSERT_FALSE(compiled->wholeNameForms[i]->firstMatch(name)) << where;
                }
                if (!possible.withLookAlikes[i]) {
                    ASSERT_TRUE(compiled->lookAlikeForms[i]->matches(text).empty()) << where;
                }
            }
        }
        EXPECT_GT(spared, 0);  // the screen is at work
    }
}

TEST(TemplateScreen, LettersIcuFoldsTogetherStillMatch) {
    const NamingRule camera = rule(NameProfile::camera, false);
    const NamingRule cameraCase = rule(NameProfile::camera, true);
    const NamingRule folding = rule(NameProfile::custom, false, foldingFormats);
    const struct {
        const char16_t* text;
        const NamingRule& rule;
        std::vector<ExtractedName> expected;
    } cases[] = {
        {u"DſC_0001", camera, {{QString::fromUtf16(u"DſC_0001"), false}}},
        {u"_dſc0001", camera, {{QString::fromUtf16(u"_dſc0001"), false}}},
        {u"DſC_0001", cameraCase, {{QString::fromUtf16(u"DſC_0001"), true}}},
        // Neither dotted capital I nor dotless i folds to i.
        {u"İMG_0001", camera, {{QString::fromUtf16(u"İMG_0001"), true}}},
        {u"ımg_0001", camera, {{QString::fromUtf16(u"ımg_0001"), true}}},
        // The Kelvin sign is a K, and composed it becomes one.
        {u"\u212A12 and k34", folding, {{u"K12"_qs, false}, {u"k34"_qs, false}}},
        {u"MASS12 mass34", folding, {{u"MASS12"_qs, false}, {u"mass34"_qs, false}}},
        // A letter that folds to two matches the two, and the other way round.
        {u"ff12 FF34 ﬀ56",
         folding,
         {{u"ff12"_qs, false}, {u"FF34"_qs, false}, {QString::fromUtf16(u"ﬀ56"), false}}},
        {u"ς_12 σ_34",
         folding,
         {{QString::fromUtf16(u"ς_12"), false}, {QString::fromUtf16(u"σ_34"), false}}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QList<ExtractedName> expected(c.expected.begin(), c.expected.end());
        const QList<ExtractedName> names = extractNames(text, c.rule, false, true);
        QStringList got;
        for (const ExtractedName& name : names) {
            got.append(name.name + (name.needsReview ? QStringLiteral(" (review)") : QString()));
        }
        EXPECT_EQ(names, expected)
            << text.toStdString() << " gave " << got.join(QStringLiteral(", ")).toStdString();
    }
}
