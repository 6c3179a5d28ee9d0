#pragma once

#include <compare>
#include <optional>

#include <QHash>
#include <QList>
#include <QStringList>

#include "editors/CaptureMarkChange.h"

namespace korvane {

// Which mark a batch writes; batches are ordered by the raw value, so ratings come first.
enum class CaptureMarkField { rating = 0, color = 1 };

std::optional<CaptureMarkField> captureMarkFieldFromRaw(qint64 raw);

// One guarded write: one mark of many photos, from the value they all have now to a new one.
struct CaptureMarkBatch {
    // The bounds of one batch: at most this many ids, and at most this many UTF-8 bytes of id
    // text together (a single longer id forms a batch of its own).
    static constexpr qsizetype maximumIDs = 64;
    static constexpr qsizetype maximumIDBytes = 8192;

    struct Key {
        CaptureMarkField field = CaptureMarkField::rating;
        qint64 from = 0;
        qint64 to = 0;

        bool operator==(const Key&) const = default;
        auto operator<=>(const Key&) const = default;
    };

    CaptureMarkField field = CaptureMarkField::rating;
    qint64 from = 0;
    qint64 to = 0;
    QStringList ids;

    Key key() const { return {field, from, to}; }
    bool operator==(const CaptureMarkBatch&) const = default;
};

inline size_t qHash(const CaptureMarkBatch::Key& key, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(key.field), key.from, key.to);
}

// The batches that bring every photo from its current marks to the run's target: the `after`
// marks of a forward run, the `before` marks of an undo. Refuses (AppFailure, nothing planned)
// malformed input and any mark that was changed by hand since the run was planned.
QList<CaptureMarkBatch> planMarkBatches(const QList<CaptureMarkChange>& changes,
                                        const QList<CaptureMarkState>& current, bool undo);

// The ids of one key cut into batches within the bounds above, in the order they were added.
QList<CaptureMarkBatch> chunkBatchIDs(const CaptureMarkBatch::Key& key,
                                      const QHash<CaptureMarkBatch::Key, QStringList>& idsByKey);

}  // namespace korvane
