#include "records/Client.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

Client Client::fromJson(const QJsonObject& object) {
    return Client{
        .id = json::requiredUuid(object, "id"),
        .name = json::requiredString(object, "name"),
        .rule = json::requiredRecord<NamingRule>(object, "rule"),
        .returnFormat = json::requiredEnum(object, "returnFormat", returnFormatFromText),
    };
}

QJsonObject Client::toJson() const {
    return QJsonObject{
        {"id", json::uuidValue(id)},
        {"name", name},
        {"rule", rule.toJson()},
        {"returnFormat", textValue(returnFormat)},
    };
}

bool Client::operator==(const Client& other) const {
    using records::sameValue;
    return sameValue(id, other.id) && sameValue(name, other.name) && rule == other.rule &&
           sameValue(returnFormat, other.returnFormat);
}

}  // namespace korvane
