#include "editors/LightroomUndo.h"

#include <QSet>

#include "editors/ScalarTest.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr qsizetype maximumChanges = 100'000;
constexpr qsizetype maximumIDBytes = 256;
constexpr qsizetype maximumTextBytes = 4096;

bool isValidMark(const LightroomMark& mark) {
    return mark.rating >= 0 && mark.rating <= 5 && utf8Length(mark.label) <= maximumTextBytes &&
           !containsScalar(mark.label, isControlScalar);
}

bool isValid(const LightroomUndo& record) {
    if (record.changes.isEmpty() || record.changes.size() > maximumChanges) {
        return false;
    }
    QSet<QString> ids;
    ids.reserve(record.changes.size());
    for (const LightroomChange& change : record.changes) {
        ids.insert(nfc(change.id));
    }
    if (ids.size() != record.changes.size()) {
        return false;
    }
    if (!record.catalogPath.startsWith(u'/') || utf8Length(record.catalogPath) > maximumTextBytes) {
        return false;
    }
    if (utf8Length(record.catalogName) > maximumTextBytes) {
        return false;
    }
    for (const LightroomChange& change : record.changes) {
        if (change.id.isEmpty() || utf8Length(change.id) > maximumIDBytes ||
            !isValidMark(change.before) || !isValidMark(change.after) ||
            change.before == change.after) {
            return false;
        }
    }
    return true;
}

}  // namespace

LightroomMark LightroomMark::fromJson(const QJsonObject& object) {
    return LightroomMark{json::requiredInteger(object, "rating"),
                         json::requiredString(object, "label")};
}

QJsonObject LightroomMark::toJson() const {
    return QJsonObject{{QStringLiteral("rating"), json::integerValue(rating)},
                       {QStringLiteral("label"), label}};
}

bool LightroomMark::operator==(const LightroomMark& other) const {
    return rating == other.rating && textEquals(label, other.label);
}

LightroomChange LightroomChange::fromJson(const QJsonObject& object) {
    return LightroomChange{json::requiredString(object, "id"),
                           json::requiredRecord<LightroomMark>(object, "before"),
                           json::requiredRecord<LightroomMark>(object, "after")};
}

QJsonObject LightroomChange::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("before"), before.toJson()},
                       {QStringLiteral("after"), after.toJson()}};
}

bool LightroomChange::operator==(const LightroomChange& other) const {
    return textEquals(id, other.id) && before == other.before && after == other.after;
}

void LightroomUndo::validate() const {
    if (!isValid(*this)) {
        throw AppFailure(localized("Lightroom Classicの復元記録を確認できません。"));
    }
}

LightroomUndo LightroomUndo::fromJson(const QJsonObject& object) {
    LightroomUndo record;
    record.id = json::requiredUuid(object, "id");
    record.listID = json::requiredUuid(object, "listID");
    record.catalogPath = json::requiredString(object, "catalogPath");
    record.catalogName = json::requiredString(object, "catalogName");
    record.completed = json::requiredBool(object, "completed");
    record.createdAt = json::requiredDate(object, "createdAt");
    record.changes = json::requiredRecordList<LightroomChange>(object, "changes");
    return record;
}

QJsonObject LightroomUndo::toJson() const {
    return QJsonObject{{QStringLiteral("id"), json::uuidValue(id)},
                       {QStringLiteral("listID"), json::uuidValue(listID)},
                       {QStringLiteral("catalogPath"), catalogPath},
                       {QStringLiteral("catalogName"), catalogName},
                       {QStringLiteral("completed"), completed},
                       {QStringLiteral("createdAt"), json::dateValue(createdAt)},
                       {QStringLiteral("changes"), json::recordArray(changes)}};
}

bool LightroomUndo::operator==(const LightroomUndo& other) const {
    return id == other.id && listID == other.listID && textEquals(catalogPath, other.catalogPath) &&
           textEquals(catalogName, other.catalogName) && completed == other.completed &&
           createdAt == other.createdAt && changes == other.changes;
}

}  // namespace korvane
