#include "names/NamingFormats.h"

#include "names/NameEngine.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr qsizetype maximumFormats = 30;
constexpr qsizetype maximumFormatCharacters = 100;
constexpr qsizetype maximumFormatBytes = 1024;

bool isValidFormat(const QString& format) {
    return graphemeCount(format) <= maximumFormatCharacters && !format.isEmpty() &&
           utf8Length(format) <= maximumFormatBytes && !format.contains(QLatin1Char('/')) &&
           !format.contains(QLatin1Char('\\')) && !containsControlCharacter(format) &&
           (format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('@'))) &&
           format == normalizeName(format);
}

}  // namespace

void validateNamingFormats(const NamingRule& rule) {
    if (rule.profile != NameProfile::custom) {
        return;
    }
    const QStringList formats = ruleTemplates(rule);
    if (formats.isEmpty() || formats.size() > maximumFormats) {
        throw AppFailure(localized("命名形式を1〜30個入力してください。"));
    }
    for (const QString& format : formats) {
        if (!isValidFormat(format)) {
            throw AppFailure(
                localized("カスタム形式は拡張子を付けず、#（数字）か@（英数字）を使って指定してください。例：_####_####"));
        }
    }
}

QStringList namingExamples(const NamingRule& rule) {
    if (rule.profile == NameProfile::date) {
        return {QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")};
    }
    const QStringList formats = ruleTemplates(rule);
    if (formats.isEmpty()) {
        return {};
    }
    if (formats.size() == 1) {
        return {renderTemplateExample(formats.first(), 1),
                renderTemplateExample(formats.first(), 2)};
    }
    QStringList examples;
    for (qsizetype k = 0; k < std::min<qsizetype>(formats.size(), 3); ++k) {
        examples.append(renderTemplateExample(formats.at(k), k + 1));
    }
    return examples;
}

RawNameIndex::RawNameIndex(const RawReference& reference, bool caseSensitive)
    : m_caseSensitive(caseSensitive) {
    m_counts.reserve(reference.files.size());
    for (const ReferenceFile& file : reference.files) {
        ++m_counts[nameKey(file.name, caseSensitive)];
    }
}

int RawNameIndex::count(const QString& name) const {
    return m_counts.value(nameKey(name, m_caseSensitive), 0);
}

QString RawNameIndex::label(const QString& name) const {
    switch (count(name)) {
        case 0:
            return localized("RAWに名前なし");
        case 1:
            return localized("一致");
        default:
            return localized("RAWに同名あり");
    }
}

std::optional<QString> rawMatchLabel(const QString& name, const PhotoList& list) {
    if (!list.reference) {
        return std::nullopt;
    }
    return RawNameIndex(*list.reference, list.rule.caseSensitive).label(name);
}

}  // namespace korvane
