#include "records/NameEntry.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

NameEntry NameEntry::fromJson(const QJsonObject& object) {
    return NameEntry{
        .id = json::requiredUuid(object, "id"),
        .name = json::requiredString(object, "name"),
        .original = json::requiredString(object, "original"),
        .sourceID = json::requiredUuid(object, "sourceID"),
        .needsReview = json::requiredBool(object, "needsReview"),
        .excluded = json::requiredBool(object, "excluded"),
        .page = json::requiredInteger(object, "page"),
        .confidence = json::optionalFloat(object, "confidence"),
    };
}

QJsonObject NameEntry::toJson() const {
    QJsonObject object{
        {"id", json::uuidValue(id)},
        {"name", name},
        {"original", original},
        {"sourceID", json::uuidValue(sourceID)},
        {"needsReview", needsReview},
        {"excluded", excluded},
        {"page", json::integerValue(page)},
    };
    json::insertOptional(object, "confidence", confidence, json::floatValue);
    return object;
}

bool NameEntry::operator==(const NameEntry& other) const {
    using records::sameValue;
    return sameValue(id, other.id) && sameValue(name, other.name) &&
           sameValue(original, other.original) && sameValue(sourceID, other.sourceID) &&
           sameValue(needsReview, other.needsReview) && sameValue(excluded, other.excluded) &&
           sameValue(page, other.page) && sameValue(confidence, other.confidence);
}

}  // namespace korvane
