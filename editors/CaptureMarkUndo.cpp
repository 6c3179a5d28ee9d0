#include "editors/CaptureMarkUndo.h"

#include <QSet>

#include "editors/ScalarTest.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr qsizetype maximumChanges = 100'000;
constexpr qsizetype maximumIDBytes = 1024;
constexpr qsizetype maximumNameBytes = 4096;

// Ids go back into the editor's scripts, so they must be short, plain one-line texts.
bool isSafeID(const QString& text) {
    return !text.isEmpty() && utf8Length(text) <= maximumIDBytes &&
           !containsScalar(text, isControlScalar);
}

bool isMarkState(const CaptureMarkState& state) {
    return state.rating >= 0 && state.rating <= 5 && state.color >= 0 && state.color <= 7;
}

bool isValid(const CaptureMarkUndo& record) {
    if (record.changes.isEmpty() || record.changes.size() > maximumChanges) {
        return false;
    }
    QSet<QString> ids;
    ids.reserve(record.changes.size());
    for (const CaptureMarkChange& change : record.changes) {
        ids.insert(nfc(change.variantID));
    }
    if (ids.size() != record.changes.size()) {
        return false;
    }
    if (!isSafeID(record.documentID) || !isSafeID(record.collectionID)) {
        return false;
    }
    if (utf8Length(record.documentName) > maximumNameBytes) {
        return false;
    }
    for (const CaptureMarkChange& change : record.changes) {
        if (!isSafeID(change.variantID) || !isMarkState(change.before) ||
            !isMarkState(change.after) || change.before == change.after) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CaptureMarkUndo::validate() const {
    if (!isValid(*this)) {
        throw AppFailure(localized("星・カラータグの復元記録を確認できません。"));
    }
}

CaptureMarkUndo CaptureMarkUndo::fromJson(const QJsonObject& object) {
    CaptureMarkUndo record;
    record.id = json::requiredUuid(object, "id");
    record.listID = json::requiredUuid(object, "listID");
    record.documentID = json::requiredString(object, "documentID");
    record.documentName = json::requiredString(object, "documentName");
    record.collectionID = json::requiredString(object, "collectionID");
    record.createdAt = json::requiredDate(object, "createdAt");
    record.completed = json::requiredBool(object, "completed");
    record.changes = json::requiredRecordList<CaptureMarkChange>(object, "changes");
    return record;
}

QJsonObject CaptureMarkUndo::toJson() const {
    return QJsonObject{{QStringLiteral("id"), json::uuidValue(id)},
                       {QStringLiteral("listID"), json::uuidValue(listID)},
                       {QStringLiteral("documentID"), documentID},
                       {QStringLiteral("documentName"), documentName},
                       {QStringLiteral("collectionID"), collectionID},
                       {QStringLiteral("createdAt"), json::dateValue(createdAt)},
                       {QStringLiteral("completed"), completed},
                       {QStringLiteral("changes"), json::recordArray(changes)}};
}

bool CaptureMarkUndo::operator==(const CaptureMarkUndo& other) const {
    return id == other.id && listID == other.listID && textEquals(documentID, other.documentID) &&
           textEquals(documentName, other.documentName) &&
           textEquals(collectionID, other.collectionID) && createdAt == other.createdAt &&
           completed == other.completed && changes == other.changes;
}

}  // namespace korvane
