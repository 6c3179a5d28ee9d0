#include "store/Database.h"

#include "records/JsonCoding.h"
#include "records/Localization.h"

namespace korvane {

Database Database::init() {
    Database database;
    Client client;
    client.name = localized("標準");
    database.clients.append(client);
    database.lists.append(PhotoList{});
    database.activeListID = database.lists.first().id;
    return database;
}

Database Database::fromJson(const QJsonObject& object) {
    Database database;
    database.schema = json::requiredInteger(object, "schema");
    database.clients = json::requiredRecordList<Client>(object, "clients");
    database.lists = json::requiredRecordList<PhotoList>(object, "lists");
    database.captureMarking =
        json::optionalRecord<CaptureMarkingSettings>(object, "captureMarking");
    database.captureMarkUndo = json::optionalRecord<CaptureMarkUndo>(object, "captureMarkUndo");
    database.lightroomMarking =
        json::optionalRecord<CaptureMarkingSettings>(object, "lightroomMarking");
    database.lightroomUndo = json::optionalRecord<LightroomUndo>(object, "lightroomUndo");
    database.defaultNamingRule = json::optionalRecord<NamingRule>(object, "defaultNamingRule");
    database.activeListID = json::optionalUuid(object, "activeListID");
    return database;
}

QJsonObject Database::toJson() const {
    QJsonObject object;
    object.insert(QLatin1StringView("schema"), json::integerValue(schema));
    object.insert(QLatin1StringView("clients"), json::recordArray(clients));
    object.insert(QLatin1StringView("lists"), json::recordArray(lists));
    const auto record = [](const auto& value) { return value.toJson(); };
    json::insertOptional(object, "captureMarking", captureMarking, record);
    json::insertOptional(object, "captureMarkUndo", captureMarkUndo, record);
    json::insertOptional(object, "lightroomMarking", lightroomMarking, record);
    json::insertOptional(object, "lightroomUndo", lightroomUndo, record);
    json::insertOptional(object, "defaultNamingRule", defaultNamingRule, record);
    json::insertOptional(object, "activeListID", activeListID, json::uuidValue);
    return object;
}

}  // namespace korvane
