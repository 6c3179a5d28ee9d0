#include "records/PhotoList.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

PhotoList PhotoList::fromJson(const QJsonObject& object) {
    return PhotoList{
        .id = json::requiredUuid(object, "id"),
        .title = json::requiredString(object, "title"),
        .clientID = json::optionalUuid(object, "clientID"),
        .clientName = json::requiredString(object, "clientName"),
        .rule = json::requiredRecord<NamingRule>(object, "rule"),
        .returnFormat = json::requiredEnum(object, "returnFormat", returnFormatFromText),
        .createdAt = json::requiredDate(object, "createdAt"),
        .updatedAt = json::requiredDate(object, "updatedAt"),
        .lastOpenedAt = json::requiredDate(object, "lastOpenedAt"),
        .archived = json::requiredBool(object, "archived"),
        .entries = json::requiredRecordList<NameEntry>(object, "entries"),
        .sources = json::requiredRecordList<SelectionSource>(object, "sources"),
        .history = json::requiredRecordList<ListHistory>(object, "history"),
        .reference = json::optionalRecord<RawReference>(object, "reference"),
        .legacyID = json::optionalString(object, "legacyID"),
    };
}

QJsonObject PhotoList::toJson() const {
    QJsonObject object{
        {"id", json::uuidValue(id)},
        {"title", title},
        {"clientName", clientName},
        {"rule", rule.toJson()},
        {"returnFormat", textValue(returnFormat)},
        {"createdAt", json::dateValue(createdAt)},
        {"updatedAt", json::dateValue(updatedAt)},
        {"lastOpenedAt", json::dateValue(lastOpenedAt)},
        {"archived", archived},
        {"entries", json::recordArray(entries)},
        {"sources", json::recordArray(sources)},
        {"history", json::recordArray(history)},
    };
    json::insertOptional(object, "clientID", clientID, json::uuidValue);
    json::insertOptional(object, "reference", reference,
                         [](const RawReference& value) { return value.toJson(); });
    json::insertOptional(object, "legacyID", legacyID);
    return object;
}

void PhotoList::removeSource(const QUuid& sourceID) {
    entries.removeIf([&](const NameEntry& entry) { return entry.sourceID == sourceID; });
    sources.removeIf([&](const SelectionSource& source) { return source.id == sourceID; });
}

bool PhotoList::operator==(const PhotoList& other) const {
    using records::sameValue;
    return sameValue(id, other.id) && sameValue(title, other.title) &&
           sameValue(clientID, other.clientID) && sameValue(clientName, other.clientName) &&
           sameValue(rule, other.rule) && sameValue(returnFormat, other.returnFormat) &&
           sameValue(createdAt, other.createdAt) && sameValue(updatedAt, other.updatedAt) &&
           sameValue(lastOpenedAt, other.lastOpenedAt) && sameValue(archived, other.archived) &&
           sameValue(entries, other.entries) && sameValue(sources, other.sources) &&
           sameValue(history, other.history) && sameValue(reference, other.reference) &&
           sameValue(legacyID, other.legacyID);
}

}  // namespace korvane
