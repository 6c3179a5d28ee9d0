#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "names/TemplateScreen.h"
#include "platform/RegularExpression.h"

namespace korvane {

// `prefix` is the literal start of a template, `suffixPattern` the expression of its digit part,
// and `matcher` that expression anchored to a whole name. `suffixLength` is the length of every
// name the matcher takes: each "#", "_" and "-" of the digit part matches one ASCII character.
struct PrefixTemplate {
    QString prefix;
    QString suffixPattern;
    RegularExpression matcher;
    qsizetype suffixLength = 0;
};

namespace name_patterns {

// How the expressions of the engine are obtained: from the process-wide cache, or compiled on
// every use (kept only to measure what the cache saves).
enum class Compilation { cached, everyCall };

// Expression texts of the fixed stages.
QString gluedExtensionPattern();
QString fullNamePattern();
QString longTokenPattern();

// The characters that may stand right before or after a name in place of prose: Japanese script
// and list numbers such as the circled digits.
QString proseBoundaryClass();

// A template's user-perceived characters, in order: a "#" or "@" that carries a combining mark
// is a literal, as its author sees it.
QStringList templateCharacters(const QString& templ);

// The body of a template: "#" a digit (or, in the look-alike form, a digit or a letter that text
// recognition confuses with one), "@" an ASCII letter or digit, everything else literal.
QString templateBody(const QString& templ, bool lookAlike);

// True when the template's digit part holds a separator, so that a bare number part of it cannot
// be mistaken for an ordinary number in Japanese prose.
bool hasSeparator(const QString& suffixPattern);

// The parts of a text where a full file name can be: a name ends in a period and an extension of
// at most four letters and starts at most 1024 characters before the period. Searched with
// transparent bounds, they give exactly the matches of a search of the whole text.
std::vector<TextRange> fullNameWindows(const QString& text);

// Either the expression, or nothing when it does not compile.
std::optional<RegularExpression> compileOrNothing(const QString& pattern, uint32_t flags,
                                                  Compilation compilation);

std::optional<PrefixTemplate> compilePrefixTemplate(const QString& templ, Compilation compilation);

// Every expression one rule needs, built once per rule.
struct CompiledRule {
    QStringList templates;
    bool caseSensitive = true;
    bool stripsGluedExtensions = false;  // date and camera
    bool acceptsEveryName = false;       // extension only

    std::optional<RegularExpression> gluedExtension;
    std::optional<RegularExpression> fullName;
    std::optional<RegularExpression> longToken;
    // Per template, in order; nothing where a template's expression does not compile.
    std::vector<std::optional<RegularExpression>> exactForms;
    std::vector<std::optional<RegularExpression>> lookAlikeForms;
    std::vector<std::optional<RegularExpression>> wholeNameForms;
    std::vector<PrefixTemplate> prefixTemplates;
    // Per prefix template, the first one with the same suffix pattern: their matchers agree.
    std::vector<size_t> firstWithSameSuffix;
    std::optional<RegularExpression> bareNumbers;
    // Which templates' forms are worth running on a text.
    TemplateScreen screen;
};

struct RuleShape {
    QStringList templates;
    bool caseSensitive = true;
    bool stripsGluedExtensions = false;
    bool acceptsEveryName = false;
    bool operator==(const RuleShape&) const = default;
};

// The compiled rule, shared from a small cache when `compilation` is cached.
std::shared_ptr<const CompiledRule> compiledRule(const RuleShape& shape, Compilation compilation);

}  // namespace name_patterns
}  // namespace korvane
