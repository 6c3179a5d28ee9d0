#include "editors/LightroomResponse.h"

#include "platform/UnicodeText.h"
#include "records/JsonCoding.h"

namespace korvane {

namespace {

QMap<QString, QString> readStringMap(const QJsonValue& value) {
    const QJsonObject object = json::readObject(value);
    QMap<QString, QString> map;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        try {
            map.insert(entry.key(), json::readString(entry.value()));
        } catch (JsonDecodingError& error) {
            error.prependKey(entry.key());
            throw;
        }
    }
    return map;
}

}  // namespace

LightroomResponse::MarkedPhoto LightroomResponse::MarkedPhoto::fromJson(const QJsonObject& object) {
    return MarkedPhoto{json::requiredString(object, "id"), json::requiredInteger(object, "rating"),
                       json::requiredString(object, "label")};
}

QJsonObject LightroomResponse::MarkedPhoto::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("rating"), json::integerValue(rating)},
                       {QStringLiteral("label"), label}};
}

bool LightroomResponse::MarkedPhoto::operator==(const MarkedPhoto& other) const {
    return textEquals(id, other.id) && rating == other.rating && textEquals(label, other.label);
}

LightroomResponse LightroomResponse::fromJson(const QJsonObject& object) {
    LightroomResponse response;
    response.protocolVersion = json::requiredInteger(object, "protocolVersion");
    response.ok = json::requiredBool(object, "ok");
    response.error = json::optionalString(object, "error");
    response.snapshot = json::optionalRecord<CaptureSnapshot>(object, "snapshot");
    response.marks = json::readOptional(object, "marks", [](const QJsonValue& value) {
        return json::readList(value, json::readRecord<MarkedPhoto>);
    });
    response.colorLabels = json::readOptional(object, "colorLabels", readStringMap);
    response.selectedIDs = json::readOptional(object, "selectedIDs", [](const QJsonValue& value) {
        return json::readList(value, json::readString);
    });
    return response;
}

LightroomResponse LightroomResponse::decode(const QByteArray& bytes) {
    return fromJson(json::decodeDocument(bytes));
}

QJsonObject LightroomResponse::toJson() const {
    QJsonObject object{{QStringLiteral("protocolVersion"), json::integerValue(protocolVersion)},
                       {QStringLiteral("ok"), ok}};
    json::insertOptional(object, "error", error);
    json::insertOptional(object, "snapshot", snapshot,
                         [](const CaptureSnapshot& value) { return value.toJson(); });
    json::insertOptional(object, "marks", marks, json::recordArray<MarkedPhoto>);
    json::insertOptional(object, "colorLabels", colorLabels,
                         [](const QMap<QString, QString>& labels) {
                             QJsonObject labelObject;
                             for (auto entry = labels.begin(); entry != labels.end(); ++entry) {
                                 labelObject.insert(entry.key(), entry.value());
                             }
                             return labelObject;
                         });
    json::insertOptional(object, "selectedIDs", selectedIDs, json::stringArray);
    return object;
}

bool LightroomResponse::operator==(const LightroomResponse& other) const {
    return protocolVersion == other.protocolVersion && ok == other.ok && error == other.error &&
           snapshot == other.snapshot && marks == other.marks && colorLabels == other.colorLabels &&
           selectedIDs == other.selectedIDs;
}

}  // namespace korvane
