#include "editors/capture_one/CaptureOneBridge.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

QStringList changedIDs(const CaptureMarkUndo& record) {
    QStringList ids;
    ids.reserve(record.changes.size());
    for (const CaptureMarkChange& change : record.changes) {
        ids.append(change.variantID);
    }
    return ids;
}

// The first planned value the read-back does not show, rating before colour, change by change;
// fields a change leaves equal are not looked at.
std::optional<QString> verificationFailure(const CaptureMarkUndo& record,
                                           const QList<CaptureMarkState>& marks, bool undo) {
    for (qsizetype index = 0; index < record.changes.size(); ++index) {
        const CaptureMarkChange& change = record.changes.at(index);
        const CaptureMarkState& target = undo ? change.before : change.after;
        const CaptureMarkState& read = marks.at(index);
        if (change.before.rating != change.after.rating && read.rating != target.rating) {
            return localized("星の変更結果が一致しません。");
        }
        if (change.before.color != change.after.color && read.color != target.color) {
            return localized("カラータグの変更結果が一致しません。");
        }
    }
    return std::nullopt;
}

}  // namespace

void CaptureOneBridge::applyMarkUndo(const CaptureMarkUndo& record, bool undo) const {
    record.validate();
    const CaptureSnapshot fresh = readSnapshot();
    if (!textEquals(fresh.documentID, record.documentID)) {
        throw AppFailure(localized("変更したセッションを開いてから実行してください。"));
    }
    // An undo may run in another collection, as long as it shows every photo of the record.
    if (!undo && !textEquals(fresh.collectionID, record.collectionID)) {
        throw AppFailure(localized("変更したフォルダ・アルバムを開いてから実行してください。"));
    }
    const QStringList ids = changedIDs(record);
    const QList<CaptureMarkState> starting = readMarks(ids, fresh);
    const QList<CaptureMarkBatch> batches = planMarkBatches(record.changes, starting, undo);
    if (batches.isEmpty()) {
        return;
    }
    // From the first write on, a failure may leave marks half written: it is rolled back.
    std::optional<QString> failure;
    try {
        for (const CaptureMarkBatch& batch : batches) {
            writeMarkBatch(batch, fresh);
        }
        failure = verificationFailure(record, readMarks(ids, fresh), undo);
    } catch (const AppFailure& error) {
        failure = error.message();
    }
    if (failure) {
        rollBack(*failure, record, fresh, starting);
    }
}

void CaptureOneBridge::rollBack(const QString& failure, const CaptureMarkUndo& record,
                                const CaptureSnapshot& snapshot,
                                const QList<CaptureMarkState>& starting) const {
    const QString restored = localized(
        "星・カラータグは処理前に戻しました。写真の選択状態はCapture Oneで確認してください。");
    const QString uncertain = localized(
        "一部の変更を戻せたか確認できません。復元記録を残しています。「星・カラー変更を元に戻す」で再確認できます。");
    const QStringList ids = changedIDs(record);
    bool clean = true;
    try {
        const QList<CaptureMarkState> now = readMarks(ids, snapshot);
        QList<CaptureMarkChange> changes;
        QList<CaptureMarkState> current;
        for (qsizetype index = 0; index < record.changes.size(); ++index) {
            const CaptureMarkChange& change = record.changes.at(index);
            CaptureMarkState target = now.at(index);
            // Only a value this run set, or was about to replace, is put back; a third value
            // was set by someone else and is left as it is.
            if (change.before.rating != change.after.rating) {
                const qint64 value = now.at(index).rating;
                if (value == change.before.rating || value == change.after.rating) {
                    target.rating = starting.at(index).rating;
                } else {
                    clean = false;
                }
            }
            if (change.before.color != change.after.color) {
                const qint64 value = now.at(index).color;
                if (value == change.before.color || value == change.after.color) {
                    target.color = starting.at(index).color;
                } else {
                    clean = false;
                }
            }
            if (target != now.at(index)) {
                changes.append({change.variantID, now.at(index), target});
                current.append(now.at(index));
            }
        }
        const QList<CaptureMarkBatch> batches = changes.isEmpty()
                                                    ? QList<CaptureMarkBatch>()
                                                    : planMarkBatches(changes, current, false);
        for (const CaptureMarkBatch& batch : batches) {
            try {
                writeMarkBatch(batch, snapshot);
            } catch (const AppFailure&) {
                // The other batches are still worth writing.
                clean = false;
            }
        }
        const QList<CaptureMarkState> after = readMarks(ids, snapshot);
        for (qsizetype index = 0; index < record.changes.size(); ++index) {
            const CaptureMarkChange& change = record.changes.at(index);
            if ((change.before.rating != change.after.rating &&
                 after.at(index).rating != starting.at(index).rating) ||
                (change.before.color != change.after.color &&
                 after.at(index).color != starting.at(index).color)) {
                clean = false;
            }
        }
    } catch (const AppFailure&) {
        // Reading or planning failed: nothing more is written, and nothing can be confirmed.
        clean = false;
    }
    throw AppFailure(failure + u'\n' + (clean ? restored : uncertain));
}

}  // namespace korvane
