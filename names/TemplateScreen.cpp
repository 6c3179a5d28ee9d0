#include "names/TemplateScreen.h"

#include <unicode/unistr.h>

#include "names/NamePatterns.h"
#include "platform/UnicodeText.h"

namespace korvane::name_patterns {

namespace {

QStringList literalParts(const QString& templ) {
    QStringList parts;
    QString part;
    for (const QString& character : templateCharacters(templ)) {
        if (character == QLatin1String("#") || character == QLatin1String("@")) {
            if (!part.isEmpty()) {
                parts.append(part);
                part.clear();
            }
            continue;
        }
        part += character;
    }
    if (!part.isEmpty()) {
        parts.append(part);
    }
    return parts;
}

bool isAscii(const QString& text) {
    for (QChar unit : text) {
        if (unit.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString caseFolded(const QString& text) {
    if (isAscii(text)) {
        // The full folding of ASCII is its lower case.
        QString folded = text;
        for (QChar& unit : folded) {
            if (unit.unicode() >= u'A' && unit.unicode() <= u'Z') {
                unit = QChar(static_cast<char16_t>(unit.unicode() + 0x20));
            }
        }
        return folded;
    }
    icu::UnicodeString folded = toUnicodeString(text);
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    return fromUnicodeString(folded);
}

TemplateScreen::TemplateScreen(const QStringList& templates, bool caseSensitive)
    : m_caseSensitive(caseSensitive) {
    for (const QString& templ : templates) {
        std::vector<qsizetype> indexes;
        for (const QString& part : literalParts(templ)) {
            const QString compared = caseSensitive ? part : caseFolded(part);
            qsizetype index = m_parts.indexOf(compared);
            if (index < 0) {
                index = m_parts.size();
                m_parts.append(compared);
            }
            indexes.push_back(index);
        }
        m_partsOfTemplate.push_back(std::move(indexes));
    }
}

std::vector<bool> TemplateScreen::possibleTemplates(const QString& text) const {
    const QString compared = m_caseSensitive ? text : caseFolded(text);
    std::vector<bool> present;
    present.reserve(static_cast<size_t>(m_parts.size()));
    for (const QString& part : m_parts) {
        present.push_back(compared.contains(part));
    }
    std::vector<bool> possible;
    possible.reserve(m_partsOfTemplate.size());
    for (const std::vector<qsizetype>& indexes : m_partsOfTemplate) {
        bool all = true;
        for (const qsizetype index : indexes) {
            all = all && present[static_cast<size_t>(index)];
        }
        possible.push_back(all);
    }
    return possible;
}

}  // namespace korvane::name_patterns
