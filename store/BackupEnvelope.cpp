#include "store/BackupEnvelope.h"

#include "records/JsonCoding.h"

namespace korvane {

BackupEnvelope BackupEnvelope::fromJson(const QJsonObject& object) {
    BackupEnvelope envelope;
    envelope.format = json::requiredString(object, "format");
    envelope.version = json::requiredInteger(object, "version");
    envelope.createdAt = json::requiredDate(object, "createdAt");
    envelope.database = json::requiredRecord<Database>(object, "database");
    envelope.attachments = json::readRequired(object, "attachments", [](const QJsonValue& value) {
        const QJsonObject files = json::readObject(value);
        QMap<QString, QByteArray> attachments;
        for (auto file = files.begin(); file != files.end(); ++file) {
            try {
                attachments.insert(file.key(), json::readBytes(file.value()));
            } catch (JsonDecodingError& error) {
                error.prependKey(file.key());
                throw;
            }
        }
        return attachments;
    });
    return envelope;
}

QJsonObject BackupEnvelope::toJson() const {
    QJsonObject files;
    for (auto file = attachments.begin(); file != attachments.end(); ++file) {
        files.insert(file.key(), json::bytesValue(file.value()));
    }
    QJsonObject object;
    object.insert(QLatin1StringView("format"), format);
    object.insert(QLatin1StringView("version"), json::integerValue(version));
    object.insert(QLatin1StringView("createdAt"), json::dateValue(createdAt));
    object.insert(QLatin1StringView("database"), database.toJson());
    object.insert(QLatin1StringView("attachments"), files);
    return object;
}

}  // namespace korvane
