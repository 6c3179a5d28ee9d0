#include "names/TemplateScreen.h"

#include <algorithm>

#include <unicode/unistr.h>

#include "names/NamePatterns.h"
#include "platform/UnicodeText.h"

namespace korvane::name_patterns {

namespace {

struct LiteralPart {
    QString text;
    qsizetype digitsAfter = 0;
};

std::vector<LiteralPart> literalParts(const QString& templ) {
    std::vector<LiteralPart> parts;
    QString part;
    bool countingDigits = false;  // right after a part, up to the next "@" or literal
    for (const QString& character : templateCharacters(templ)) {
        const bool digit = character == QLatin1String("#");
        if (digit || character == QLatin1String("@")) {
            if (!part.isEmpty()) {
                parts.push_back({part, 0});
                part.clear();
                countingDigits = true;
            }
            if (digit && countingDigits) {
                ++parts.back().digitsAfter;
            } else {
                countingDigits = false;
            }
            continue;
        }
        countingDigits = false;
        part += character;
    }
    if (!part.isEmpty()) {
        parts.push_back({part, 0});
    }
    return parts;
}

bool isAsciiDigit(QChar unit) {
    return unit.unicode() >= u'0' && unit.unicode() <= u'9';
}

// The most ASCII digits right after any occurrence of the part, or -1 when there is none.
qsizetype longestDigitRunAfter(const QString& text, const QString& part) {
    qsizetype longest = -1;
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        qsizetype end = at + part.size();
        while (end < text.size() && isAsciiDigit(text.at(end))) {
            ++end;
        }
        longest = std::max(longest, end - at - part.size());
    }
    return longest;
}

// The text in full case folding, as ICU's case-insensitive matching compares it.
QString caseFolded(const QString& text) {
    if (isAscii(text)) {
        // The full folding of ASCII is its lower case.
        return text.toLower();
    }
    icu::UnicodeString folded = toUnicodeString(text);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    return fromUnicodeString(folded);
}

}  // namespace

TemplateScreen::TemplateScreen(const QStringList& templates, bool caseSensitive)
    : m_caseSensitive(caseSensitive) {
    for (const QString& templ : templates) {
        std::vector<PartUse> uses;
        for (const LiteralPart& part : literalParts(templ)) {
            const QString compared = caseSensitive ? part.text : caseFolded(part.text);
            qsizetype index = m_parts.indexOf(compared);
            if (index < 0) {
                index = m_parts.size();
                m_parts.append(compared);
            }
            uses.push_back({index, part.digitsAfter});
        }
        m_partsOfTemplate.push_back(std::move(uses));
    }
}

TemplateScreen::Possible TemplateScreen::possibleTemplates(const QString& text) const {
    // Folding keeps ASCII digits and maps a matched part to the part's folding, so a match's
    // part and digits stand side by side in the folded text as in the text.
    const QString compared = m_caseSensitive ? text : caseFolded(text);
    std::vector<qsizetype> digitsAfter;
    digitsAfter.reserve(static_cast<size_t>(m_parts.size()));
    for (const QString& part : m_parts) {
        digitsAfter.push_back(longestDigitRunAfter(compared, part));
    }
    Possible possible;
    possible.withDigits.reserve(m_partsOfTemplate.size());
    possible.withLookAlikes.reserve(m_partsOfTemplate.size());
    for (const std::vector<PartUse>& uses : m_partsOfTemplate) {
        bool present = true;
        bool digitsFollow = true;
        for (const PartUse& use : uses) {
            const qsizetype found = digitsAfter[static_cast<size_t>(use.part)];
            present = present && found >= 0;
            digitsFollow = digitsFollow && found >= use.digitsAfter;
        }
        possible.withDigits.push_back(present && digitsFollow);
        possible.withLookAlikes.push_back(present);
    }
    return possible;
}

}  // namespace korvane::name_patterns
