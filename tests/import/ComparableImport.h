#pragma once

#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "import/ImportItems.h"

namespace korvane::test {

// An import result with the new identities and times of its sources taken out, by position.
struct Comparable {
    struct Source {
        QString label, kind, originalText;
        QList<TextRecord> records;
        QStringList notices;
        bool operator==(const Source&) const = default;
    };
    struct Entry {
        QString name, original;
        qsizetype source;
        bool needsReview, excluded;
        qint64 page;
        std::optional<float> confidence;
        bool operator==(const Entry&) const = default;
    };
    QList<Source> sources;
    QList<Entry> entries;
    QList<std::pair<qsizetype, ImportAttachment>> attachments;
    bool operator==(const Comparable&) const = default;
};

inline Comparable comparable(const ImportResult& result) {
    Comparable out;
    QHash<QUuid, qsizetype> positions;
    for (qsizetype i = 0; i < result.sources.size(); ++i) {
        const SelectionSource& s = result.sources[i];
        positions.insert(s.id, i);
        out.sources.append({s.label, s.kind, s.originalText, s.records, s.notices});
        if (result.attachments.contains(s.id)) {
            out.attachments.append({i, result.attachments.value(s.id)});
        }
    }
    for (const NameEntry& e : result.entries) {
        out.entries.append({e.name, e.original, positions.value(e.sourceID, -1), e.needsReview,
                            e.excluded, e.page, e.confidence});
    }
    return out;
}

}  // namespace korvane::test
