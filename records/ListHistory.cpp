#include "records/ListHistory.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

ListHistory ListHistory::fromJson(const QJsonObject& object) {
    return ListHistory{
        .id = json::requiredUuid(object, "id"),
        .at = json::requiredDate(object, "at"),
        .kind = json::requiredString(object, "kind"),
        .names = json::requiredStringList(object, "names"),
        .documentName = json::optionalString(object, "documentName"),
        .collectionName = json::optionalString(object, "collectionName"),
        .captureVersion = json::optionalString(object, "captureVersion"),
        .note = json::requiredString(object, "note"),
    };
}

QJsonObject ListHistory::toJson() const {
    QJsonObject object{
        {"id", json::uuidValue(id)},
        {"at", json::dateValue(at)},
        {"kind", kind},
        {"names", json::stringArray(names)},
        {"note", note},
    };
    json::insertOptional(object, "documentName", documentName);
    json::insertOptional(object, "collectionName", collectionName);
    json::insertOptional(object, "captureVersion", captureVersion);
    return object;
}

bool ListHistory::operator==(const ListHistory& other) const {
    using records::sameValue;
    return sameValue(id, other.id) && sameValue(at, other.at) && sameValue(kind, other.kind) &&
           sameValue(names, other.names) && sameValue(documentName, other.documentName) &&
           sameValue(collectionName, other.collectionName) &&
           sameValue(captureVersion, other.captureVersion) && sameValue(note, other.note);
}

}  // namespace korvane
