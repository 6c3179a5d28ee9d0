#include "names/NameRows.h"

#include <algorithm>

#include <QHash>

#include "names/NameEngine.h"

namespace korvane {

namespace {

bool startsWithBullet(const QString& text) {
    for (const char16_t* mark : {u"●", u"■", u"◆", u"▶"}) {
        if (text.startsWith(QStringView(mark))) {
            return true;
        }
    }
    return false;
}

}  // namespace

QList<NameEntry> makeEntries(const SelectionSource& source, const NamingRule& rule) {
    QList<NameEntry> entries;
    for (const TextRecord& record : source.records) {
        const QString trimmed = record.text.trimmed();
        QList<ExtractedName> candidates;
        if (record.authoritative) {
            candidates.append(ExtractedName{normalizeName(trimmed), false});
        } else if (startsWithBullet(trimmed)) {
            // A bullet line counts only when it names a photo outright; the strict pass decides
            // that, and for text that was not recognised it already is the lenient result.
            QList<ExtractedName> strict = extractNames(trimmed, rule, record.ocr, false);
            if (strict.isEmpty()) {
                continue;
            }
            candidates = record.ocr ? extractNames(trimmed, rule, true, true) : std::move(strict);
        } else {
            candidates = extractNames(trimmed, rule, record.ocr, true);
        }
        for (const ExtractedName& candidate : candidates) {
            if (!isStorableName(candidate.name)) {
                continue;
            }
            NameEntry entry;
            entry.name = candidate.name;
            entry.original = record.ocr ? trimmed : candidate.name;
            entry.sourceID = source.id;
            entry.needsReview = record.ocr || candidate.needsReview;
            entry.excluded = false;
            entry.page = record.page;
            entry.confidence = record.confidence;
            entries.append(std::move(entry));
        }
    }
    return entries;
}

QList<NameRow> nameRows(const QList<NameEntry>& entries, bool caseSensitive) {
    QList<NameRow> rows;
    QHash<QString, qsizetype> rowByKey;
    for (const NameEntry& entry : entries) {
        if (entry.excluded) {
            continue;
        }
        const QString name = normalizeName(entry.name);
        const QString key = nameKey(name, caseSensitive);
        const auto found = rowByKey.constFind(key);
        if (found != rowByKey.constEnd()) {
            NameRow& row = rows[*found];
            row.entryIDs.append(entry.id);
            if (!row.sourceIDs.contains(entry.sourceID)) {
                row.sourceIDs.append(entry.sourceID);
            }
            row.needsReview = row.needsReview || entry.needsReview;
            continue;
        }
        rowByKey.insert(key, rows.size());
        NameRow row;
        row.id = entry.id;
        row.name = name;
        row.entryIDs = {entry.id};
        row.sourceIDs = {entry.sourceID};
        row.needsReview = entry.needsReview;
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<QString> agreedNames(const QStringList& texts, const NamingRule& rule) {
    if (rule.profile == NameProfile::extensionOnly) {
        return std::nullopt;
    }
    const QStringList templates = ruleTemplates(rule);
    std::optional<QString> signature;
    std::optional<QString> first;
    int agreeing = 0;
    for (const QString& text : texts) {
        const QList<ExtractedName> names = extractNames(text, rule, true, false);
        if (names.isEmpty()) {
            continue;
        }
        QStringList keys;
        bool allHaveForm = true;
        for (const ExtractedName& name : names) {
            const QString normalized = normalizeName(name.name);
            const bool hasForm =
                std::any_of(templates.begin(), templates.end(), [&](const QString& templ) {
                    return templateMatches(templ, rule.caseSensitive, normalized);
                });
            if (!hasForm) {
                allHaveForm = false;
                break;
            }
            keys.append(nameKey(name.name, rule.caseSensitive));
        }
        if (!allHaveForm) {
            continue;
        }
        keys.sort();
        keys.removeDuplicates();
        const QString textSignature = keys.join(QLatin1Char('\n'));
        if (!signature) {
            signature = textSignature;
            first = text;
            agreeing = 1;
        } else if (*signature == textSignature) {
            ++agreeing;
        } else {
            return std::nullopt;
        }
    }
    if (agreeing >= 2) {
        return first;
    }
    return std::nullopt;
}

}  // namespace korvane
