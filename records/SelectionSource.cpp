#include "records/SelectionSource.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

SelectionSource SelectionSource::fromJson(const QJsonObject& object) {
    return SelectionSource{
        .id = json::requiredUuid(object, "id"),
        .label = json::requiredString(object, "label"),
        .kind = json::requiredString(object, "kind"),
        .originalText = json::requiredString(object, "originalText"),
        .storedFile = json::optionalString(object, "storedFile"),
        .records = json::requiredRecordList<TextRecord>(object, "records"),
        .notices = json::requiredStringList(object, "notices"),
        .importedAt = json::requiredDate(object, "importedAt"),
    };
}

QJsonObject SelectionSource::toJson() const {
    QJsonObject object{
        {"id", json::uuidValue(id)},
        {"label", label},
        {"kind", kind},
        {"originalText", originalText},
        {"records", json::recordArray(records)},
        {"notices", json::stringArray(notices)},
        {"importedAt", json::dateValue(importedAt)},
    };
    json::insertOptional(object, "storedFile", storedFile);
    return object;
}

bool SelectionSource::operator==(const SelectionSource& other) const {
    using records::sameValue;
    return sameValue(id, other.id) && sameValue(label, other.label) &&
           sameValue(kind, other.kind) && sameValue(originalText, other.originalText) &&
           sameValue(storedFile, other.storedFile) && sameValue(records, other.records) &&
           sameValue(notices, other.notices) && sameValue(importedAt, other.importedAt);
}

}  // namespace korvane
