#include "editors/CaptureMarkBatch.h"

#include <algorithm>

#include <QSet>

#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

[[noreturn]] void refuseMalformed() {
    throw AppFailure(localized("星・カラータグの応答を確認できません。"));
}

bool isRating(qint64 value) {
    return value >= 0 && value <= 5;
}

bool isColor(qint64 value) {
    return value >= 0 && value <= 7;
}

bool isMarkState(const CaptureMarkState& state) {
    return isRating(state.rating) && isColor(state.color);
}

qint64 fieldValue(const CaptureMarkState& state, CaptureMarkField field) {
    return field == CaptureMarkField::rating ? state.rating : state.color;
}

// Whether the current value of one mark is one the run may overwrite.
bool accepts(qint64 before, qint64 after, qint64 current, bool undo) {
    if (before == after || current == before) {
        return true;
    }
    return undo && current == after;
}

void checkWellFormed(const QList<CaptureMarkChange>& changes,
                     const QList<CaptureMarkState>& current) {
    if (changes.size() != current.size()) {
        refuseMalformed();
    }
    if (!std::all_of(current.begin(), current.end(), isMarkState)) {
        refuseMalformed();
    }
    for (const CaptureMarkChange& change : changes) {
        if (!isMarkState(change.before) || !isMarkState(change.after) ||
            change.variantID.isEmpty()) {
            refuseMalformed();
        }
    }
    QSet<QString> seen;
    seen.reserve(changes.size());
    for (const CaptureMarkChange& change : changes) {
        const QString id = nfc(change.variantID);
        if (seen.contains(id)) {
            refuseMalformed();
        }
        seen.insert(id);
    }
}

}  // namespace

std::optional<CaptureMarkField> captureMarkFieldFromRaw(qint64 raw) {
    switch (raw) {
        case 0:
            return CaptureMarkField::rating;
        case 1:
            return CaptureMarkField::color;
        default:
            return std::nullopt;
    }
}

QList<CaptureMarkBatch> planMarkBatches(const QList<CaptureMarkChange>& changes,
                                        const QList<CaptureMarkState>& current, bool undo) {
    checkWellFormed(changes, current);

    QHash<CaptureMarkBatch::Key, QStringList> idsByKey;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const CaptureMarkChange& change = changes[i];
        const CaptureMarkState& now = current[i];
        if (!accepts(change.before.rating, change.after.rating, now.rating, undo)) {
            throw AppFailure(
                undo ? localized("星・カラータグが後から変更されています。上書きせずに止めました。")
                     : localized("星が変わりました。もう一度実行してください。"));
        }
        if (!accepts(change.before.color, change.after.color, now.color, undo)) {
            throw AppFailure(
                undo ? localized("星・カラータグが後から変更されています。上書きせずに止めました。")
                     : localized("カラータグが変わりました。もう一度実行してください。"));
        }
        const CaptureMarkState& target = undo ? change.before : change.after;
        for (CaptureMarkField field : {CaptureMarkField::rating, CaptureMarkField::color}) {
            const qint64 value = fieldValue(now, field);
            const qint64 goal = fieldValue(target, field);
            if (fieldValue(change.before, field) != fieldValue(change.after, field) &&
                value != goal) {
                idsByKey[CaptureMarkBatch::Key{field, value, goal}].append(change.variantID);
            }
        }
    }

    QList<CaptureMarkBatch::Key> keys = idsByKey.keys();
    std::sort(keys.begin(), keys.end());
    QList<CaptureMarkBatch> batches;
    for (const CaptureMarkBatch::Key& key : keys) {
        batches.append(chunkBatchIDs(key, idsByKey));
    }
    return batches;
}

QList<CaptureMarkBatch> chunkBatchIDs(const CaptureMarkBatch::Key& key,
                                      const QHash<CaptureMarkBatch::Key, QStringList>& idsByKey) {
    QList<CaptureMarkBatch> batches;
    QStringList chunk;
    qsizetype bytes = 0;
    const auto close = [&] {
        batches.append(CaptureMarkBatch{key.field, key.from, key.to, chunk});
        chunk.clear();
        bytes = 0;
    };
    for (const QString& id : idsByKey.value(key)) {
        const qsizetype length = utf8Length(id);
        if (!chunk.isEmpty() && (chunk.size() >= CaptureMarkBatch::maximumIDs ||
                                 bytes + length > CaptureMarkBatch::maximumIDBytes)) {
            close();
        }
        chunk.append(id);
        bytes += length;
    }
    if (!chunk.isEmpty()) {
        close();
    }
    return batches;
}

}  // namespace korvane
