#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace korvane::name_patterns {

// Which templates of a rule can match somewhere in a text at all, found without running their
// expressions: a match holds every literal part of its template (the runs of characters other
// than "#" and "@"), so a text that lacks one cannot match. Where letter case does not count,
// text and parts are compared in full case folding, the folding ICU's matching compares by (so
// "ſ" still counts as "s" and "ß" as "ss"); a text that passes may still not match.
class TemplateScreen {
public:
    TemplateScreen() : TemplateScreen({}, true) {}
    TemplateScreen(const QStringList& templates, bool caseSensitive);

    // One flag per template, in order: false where the template cannot match the text.
    std::vector<bool> possibleTemplates(const QString& text) const;

private:
    bool m_caseSensitive;
    QStringList m_parts;  // distinct, folded where case does not count
    std::vector<std::vector<qsizetype>> m_partsOfTemplate;
};

// The text in full case folding, as ICU's case-insensitive matching compares it.
QString caseFolded(const QString& text);

}  // namespace korvane::name_patterns
