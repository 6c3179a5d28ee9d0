#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane::test {

// The slot of a write script's batch condition, "((id is "a" or id is "b") and rating is 0)".
struct BatchCondition {
    QStringList ids;
    QString property;
    int from = 0;
    bool operator==(const BatchCondition&) const = default;
};

// What the slots of a matched script held, decoded.
struct ScriptCaptures {
    QHash<QString, QString> texts;       // <<text name>>, <<property name>>
    QHash<QString, QStringList> lists;   // <<list name>>
    QHash<QString, QList<int>> indices;  // <<indices name>>
    QHash<QString, int> numbers;         // <<number name>>
    QHash<QString, BatchCondition> conditions;
    QHash<int, QString> guards;  // <<guard 日本語>> by 1-based line
};

// One golden script, written by hand as a fixture. Fixed text must be matched byte for byte; the
// slots are read as the script language reads them:
//   <<text name>>       a text literal       <<list name>>     "{" literals joined by "," "}"
//   <<guard 日本語>>     a text literal of the localised text
//   <<indices name>>    decimals joined by ","                <<number name>>   a decimal
//   <<property name>>   "rating" or "color tag"               <<condition name>> a batch condition
// A name used twice must hold the same value both times.
class ScriptTemplate {
public:
    static ScriptTemplate load(const QString& name);

    const QString& name() const { return m_name; }

    // The captures, or nothing with a line-by-line account of the first difference in `diff`.
    std::optional<ScriptCaptures> match(const QString& script, QString* diff) const;
    // How many leading lines match; to pick the template a failing script was meant to be.
    int matchingLines(const QString& script) const;

private:
    QString m_name;
    QStringList m_lines;
};

// The five scripts the bridge may send.
const QList<ScriptTemplate>& scriptTemplates();

// A text literal's value, as the script language decodes it, or nothing when it is not one.
std::optional<QString> decodeTextLiteral(const QString& literal);

}  // namespace korvane::test
