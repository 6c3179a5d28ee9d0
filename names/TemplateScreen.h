#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace korvane::name_patterns {

// Which templates of a rule can match somewhere in a text at all, found without running their
// expressions. A match holds every literal part of its template (the runs of characters other
// than "#" and "@"), each followed by as many ASCII digits as the template has "#" right after
// it where "#" stands for an ASCII digit; a text that lacks them cannot match. Where letter case
// does not count, text and parts are compared in full case folding, the folding ICU's matching
// compares by (so "ſ" still counts as "s" and "ß" as "ss"). A text that passes may still not
// match: the screen only spares the expressions that would find nothing.
class TemplateScreen {
public:
    // One flag per template, in order: false where the template cannot match the text.
    struct Possible {
        std::vector<bool> withDigits;      // "#" an ASCII digit: the exact and whole-name forms
        std::vector<bool> withLookAlikes;  // "#" also a letter read for a digit
    };

    TemplateScreen() : TemplateScreen({}, true) {}
    TemplateScreen(const QStringList& templates, bool caseSensitive);

    Possible possibleTemplates(const QString& text) const;

private:
    struct PartUse {
        qsizetype part;         // into m_parts
        qsizetype digitsAfter;  // the "#" right after it
    };
    bool m_caseSensitive;
    QStringList m_parts;  // distinct, folded where case does not count
    std::vector<std::vector<PartUse>> m_partsOfTemplate;
};

}  // namespace korvane::name_patterns
