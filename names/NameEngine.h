#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "names/NamePatterns.h"
#include "platform/RegularExpression.h"
#include "records/NamingRule.h"

namespace korvane {

// One photo file name found in a client's text.
struct ExtractedName {
    QString name;
    bool needsReview = false;
    bool operator==(const ExtractedName&) const = default;
};

// A name while the engine works: `range` is in UTF-16 units of the searched text.
struct NameCandidate {
    TextRange range;
    QString name;
    bool needsReview = false;
    bool operator==(const NameCandidate&) const = default;
};

// The identity form of a name: trimmed, composed (NFC), without one photo extension.
QString normalizeName(const QString& name);

// The identity of a name under a rule: two names are one photo exactly when their keys are equal.
QString nameKey(const QString& name, bool caseSensitive);

QStringList ruleTemplates(const NamingRule& rule);

// Not empty, at most 1024 UTF-8 bytes, no "/" or "\", no control character.
bool isStorableName(const QString& text);

bool templateMatches(const QString& templ, bool caseSensitive, const QString& name);
bool ruleMatches(const QString& name, const NamingRule& rule);

// The names in one text under a rule, in text order. `ocr` says the text was recognised in an
// image; `lenient` then also allows bare number parts and their completion.
QList<ExtractedName> extractNames(const QString& text, const NamingRule& rule, bool ocr,
                                  bool lenient);

std::optional<PrefixTemplate> compilePrefixTemplate(const QString& templ);

// An example file name: every run of "#" becomes the number padded to the run's length (its last
// digits when longer), "@" becomes "A".
QString renderTemplateExample(const QString& templ, qint64 number);

const QSet<QString>& photoExtensions();
const QSet<QString>& rawExtensions();

void sortMatchesByLocation(QList<NameCandidate>& candidates);

namespace name_patterns {

RuleShape ruleShape(const NamingRule& rule);

// The engine over an already compiled rule (also what the benchmark drives).
QList<ExtractedName> extractNames(const QString& text, const CompiledRule& rule, bool ocr,
                                  bool lenient);
bool ruleMatches(const QString& name, const CompiledRule& rule);

}  // namespace name_patterns

}  // namespace korvane
