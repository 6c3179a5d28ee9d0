#include "names/ListSummaries.h"

#include <algorithm>

#include "names/NameEngine.h"
#include "names/NameRows.h"
#include "records/Localization.h"

namespace korvane {

QStringList rowNames(const QList<NameRow>& rows) {
    QStringList names;
    names.reserve(rows.size());
    for (const NameRow& row : rows) {
        names.append(row.name);
    }
    return names;
}

qsizetype duplicateCount(const PhotoList& list, const QList<NameRow>& rows) {
    const auto active = std::count_if(list.entries.begin(), list.entries.end(),
                                      [](const NameEntry& entry) { return !entry.excluded; });
    return std::max<qsizetype>(0, static_cast<qsizetype>(active) - rows.size());
}

qsizetype reviewCount(const QList<NameRow>& rows) {
    return std::count_if(rows.begin(), rows.end(),
                         [](const NameRow& row) { return row.needsReview; });
}

QStringList rowNames(const PhotoList& list) {
    return rowNames(nameRows(list.entries, list.rule.caseSensitive));
}

qsizetype duplicateCount(const PhotoList& list) {
    return duplicateCount(list, nameRows(list.entries, list.rule.caseSensitive));
}

qsizetype reviewCount(const PhotoList& list) {
    return reviewCount(nameRows(list.entries, list.rule.caseSensitive));
}

QString summary(const NamingRule& rule) {
    if (rule.profile == NameProfile::date) {
        return localized("標準（_日付4桁_4桁連番）");
    }
    const QStringList templates = ruleTemplates(rule);
    if (templates.isEmpty()) {
        return localized("カスタム形式");
    }
    return localized("カスタム形式（{0}）", templates.join(QStringLiteral(", ")));
}

NamingRule convertLegacyRule(const NamingRule& rule) {
    NamingRule converted = rule;
    switch (rule.profile) {
        case NameProfile::camera:
            converted.profile = NameProfile::custom;
            converted.templates = ruleTemplates(rule).join(QStringLiteral(", "));
            break;
        case NameProfile::extensionOnly:
            converted.profile = NameProfile::custom;
            converted.templates.clear();
            break;
        case NameProfile::date:
        case NameProfile::custom:
            break;
    }
    return converted;
}

}  // namespace korvane
