#include "editors/CapturePlan.h"

#include <algorithm>

#include <QSet>

#include "names/ListSummaries.h"
#include "names/NameEngine.h"
#include "platform/UnicodeText.h"

namespace korvane {

CapturePlan::VariantGroups::VariantGroups(const QList<CaptureVariant>& variants,
                                          const NamingRule& rule)
    : m_variants(variants), m_next(variants.size(), -1) {
    m_chains.reserve(variants.size());
    for (qsizetype index = 0; index < variants.size(); ++index) {
        Chain& chain = m_chains[nameKey(variants[index].name, rule.caseSensitive)];
        if (chain.last < 0) {
            chain.first = index;
        } else {
            m_next[chain.last] = index;
        }
        chain.last = index;
    }
}

QList<CaptureVariant> CapturePlan::VariantGroups::group(const QString& key) const {
    QList<CaptureVariant> variants;
    const auto chain = m_chains.constFind(key);
    if (chain == m_chains.cend()) {
        return variants;
    }
    for (qsizetype index = chain->first; index >= 0; index = m_next[index]) {
        variants.append(m_variants[index]);
    }
    return variants;
}

CaptureMatch CapturePlan::matchName(const QString& name, const VariantGroups& groups,
                                    const PhotoList& list) {
    CaptureMatch match;
    match.name = name;
    const QList<CaptureVariant> variants = groups.group(nameKey(name, list.rule.caseSensitive));
    if (variants.isEmpty()) {
        match.kind = CaptureMatchKind::missing;
        return match;
    }
    match.candidates = variants;
    const bool anyVisible =
        std::any_of(variants.begin(), variants.end(),
                    [](const CaptureVariant& variant) { return variant.visible; });
    if (!anyVisible) {
        match.kind = CaptureMatchKind::hidden;
    } else if (variants.size() == 1) {
        match.kind = CaptureMatchKind::matched;
        match.resolvedID = variants.front().id;
    } else {
        // Variants of one image are known only by their shared path; a missing path could be
        // any image, so it never counts as the same one.
        const std::optional<QString>& firstPath = variants.front().imagePath;
        const bool oneImage =
            firstPath.has_value() &&
            std::all_of(variants.begin(), variants.end(), [&](const CaptureVariant& variant) {
                return variant.imagePath.has_value() && textEquals(*variant.imagePath, *firstPath);
            });
        match.kind = oneImage ? CaptureMatchKind::multipleVariants : CaptureMatchKind::ambiguous;
    }
    return match;
}

CapturePlan CapturePlan::build(const PhotoList& list, const CaptureSnapshot& snapshot) {
    const VariantGroups groups(snapshot.variants, list.rule);
    CapturePlan plan;
    plan.id = QUuid::createUuid();
    plan.editor = PhotoEditor::captureOne;
    plan.listID = list.id;
    // The rows are grouped by the same key under the same rule, so no two names share a group.
    plan.names = rowNames(list);
    plan.rule = list.rule;
    plan.snapshot = snapshot;
    plan.matches.reserve(plan.names.size());
    for (const QString& name : plan.names) {
        plan.matches.append(matchName(name, groups, list));
    }
    return plan;
}

QStringList CapturePlan::resolvedIDs() const {
    QStringList ids;
    ids.reserve(matches.size());
    for (const CaptureMatch& match : matches) {
        if (match.resolvedID.has_value()) {
            ids.append(*match.resolvedID);
        }
    }
    return ids;
}

bool CapturePlan::isReady() const {
    if (matches.isEmpty()) {
        return false;
    }
    QSet<QString> distinct;
    distinct.reserve(matches.size());
    for (const CaptureMatch& match : matches) {
        if (!match.resolvedID.has_value()) {
            return false;
        }
        distinct.insert(nfc(*match.resolvedID));
    }
    return distinct.size() == matches.size();
}

}  // namespace korvane
