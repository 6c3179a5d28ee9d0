#include <QSet>

#include "editors/capture_one/CaptureOneBridge.h"
#include "editors/capture_one/CaptureOneScripts.h"
#include "platform/Clock.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr int markAnswerItems = 3;

QSet<QString> idSet(const QStringList& ids) {
    QSet<QString> set;
    set.reserve(ids.size());
    for (const QString& id : ids) {
        set.insert(nfc(id));
    }
    return set;
}

QString propertyWord(CaptureMarkField field) {
    return field == CaptureMarkField::rating ? QStringLiteral("rating")
                                             : QStringLiteral("color tag");
}

}  // namespace

QList<CaptureMarkState> CaptureOneBridge::readMarks(const QStringList& variantIDs,
                                                    const CaptureSnapshot& snapshot) const {
    const ScriptValue answer =
        runScript(CaptureOneScripts::markRead(snapshot.documentID, snapshot.collectionID));
    if (answer.numberOfItems() != markAnswerItems) {
        throw AppFailure(localized("写真の星・カラータグを読み取れません。"));
    }
    const QStringList shownIDs = stringList(answer.item(1));
    QStringList snapshotIDs;
    for (const CaptureVariant& variant : snapshot.variants) {
        snapshotIDs.append(variant.id);
    }
    const ScriptValue ratings = answer.item(2);
    const ScriptValue colors = answer.item(3);
    if (idSet(shownIDs) != idSet(snapshotIDs) || ratings.isAbsent() || colors.isAbsent() ||
        ratings.numberOfItems() != shownIDs.size() || colors.numberOfItems() != shownIDs.size()) {
        throw AppFailure(
            localized("Capture Oneの写真一覧が変化しました。もう一度確認してください。"));
    }
    const QList<int> places = variantIndices(variantIDs, shownIDs);
    QList<CaptureMarkState> marks;
    marks.reserve(places.size());
    for (int place : places) {
        marks.append(readMarkPair(place, answer));
    }
    return marks;
}

CaptureMarkState CaptureOneBridge::readMarkPair(int place, const ScriptValue& answer) {
    const ScriptValue ratings = answer.item(2);
    const ScriptValue colors = answer.item(3);
    const ScriptValue rating = ratings.item(place);
    const ScriptValue color = colors.item(place);
    // Only a true 32-bit integer counts: a rating of 3.0 or "3" is not a rating Capture One
    // gives, so the answer is not trusted.
    const QString integerType = QStringLiteral("long");
    if (ratings.isAbsent() || colors.isAbsent() || rating.isAbsent() || color.isAbsent() ||
        rating.descriptorType() != integerType || color.descriptorType() != integerType) {
        throw AppFailure(localized("星・カラータグの応答を確認できません。"));
    }
    const qint32 ratingValue = rating.int32Value();
    const qint32 colorValue = color.int32Value();
    if (ratingValue < 0 || ratingValue > 5 || colorValue < 0 || colorValue > 7) {
        throw AppFailure(localized("未対応の星・カラータグがあるため変更を止めました。"));
    }
    return {ratingValue, colorValue};
}

QList<CaptureMarkChange> targetMarks(const QStringList& variantIDs,
                                     const QList<CaptureMarkState>& current,
                                     const CaptureMarkingSettings& settings) {
    QList<CaptureMarkChange> changes;
    const qsizetype count = std::min(variantIDs.size(), current.size());
    changes.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        const CaptureMarkState before = current.at(index);
        CaptureMarkState after = before;
        if (settings.automatic) {
            // Stars and tag are kept or replaced each on their own.
            if (settings.rating && !(settings.preserveExisting && before.rating != 0)) {
                after.rating = *settings.rating;
            }
            if (settings.color && !(settings.preserveExisting && before.color != 0)) {
                after.color = value(*settings.color);
            }
        }
        changes.append({variantIDs.at(index), before, after});
    }
    return changes;
}

std::optional<CaptureMarkUndo> CaptureOneBridge::prepareMarkUndo(
    const CapturePlan& plan, const CaptureMarkingSettings& settings) const {
    // A stored rating out of range is refused even when marking is off.
    if (settings.rating && (*settings.rating < 1 || *settings.rating > 5)) {
        throw AppFailure(localized("星は1〜5から選んでください。"));
    }
    if (!settings.automatic) {
        return std::nullopt;
    }
    if (!settings.rating && !settings.color) {
        throw AppFailure(localized("自動で付ける星かカラータグを選んでください。"));
    }
    const QStringList ids = plan.resolvedIDs();
    const QList<CaptureMarkState> current = readMarks(ids, plan.snapshot);
    QList<CaptureMarkChange> changes;
    for (const CaptureMarkChange& change : targetMarks(ids, current, settings)) {
        if (change.before != change.after) {
            changes.append(change);
        }
    }
    if (changes.isEmpty()) {
        return std::nullopt;
    }
    CaptureMarkUndo record;
    record.id = QUuid::createUuid();
    record.listID = plan.listID;
    record.documentID = plan.snapshot.documentID;
    record.documentName = plan.snapshot.documentName;
    record.collectionID = plan.snapshot.collectionID;
    record.createdAt = currentTimeInWholeSeconds();
    record.completed = false;
    record.changes = changes;
    record.validate();
    return record;
}

void CaptureOneBridge::writeMarkBatch(const CaptureMarkBatch& batch,
                                      const CaptureSnapshot& snapshot) const {
    const ScriptValue answer = runScript(CaptureOneScripts::markWrite(
        snapshot.documentID, snapshot.collectionID, batch.ids, propertyWord(batch.field),
        static_cast<int>(batch.from), static_cast<int>(batch.to)));
    // An absent answer reads as 0, which no batch (never empty) can be.
    if (answer.int32Value() != batch.ids.size()) {
        throw AppFailure(
            localized("星・カラータグの変更結果を確認できません。復元記録は保持しています。"));
    }
}

}  // namespace korvane
