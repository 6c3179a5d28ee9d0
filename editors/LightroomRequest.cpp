#include "editors/LightroomRequest.h"

#include <QJsonDocument>

#include "records/JsonCoding.h"

namespace korvane {

LightroomRequest LightroomRequest::snapshot() {
    LightroomRequest request;
    request.action = QStringLiteral("snapshot");
    return request;
}

LightroomRequest LightroomRequest::apply(const CaptureSnapshot& expected,
                                         const QStringList& selectedIDs,
                                         const QList<LightroomChange>& changes) {
    LightroomRequest request;
    request.action = QStringLiteral("apply");
    request.expected = expected;
    request.selectedIDs = selectedIDs;
    request.changes = changes;
    return request;
}

LightroomRequest LightroomRequest::undo(const LightroomUndo& record) {
    LightroomRequest request;
    request.action = QStringLiteral("undo");
    request.changes = record.changes;
    request.catalogPath = record.catalogPath;
    return request;
}

QJsonObject LightroomRequest::toJson() const {
    QJsonObject object{{QStringLiteral("protocolVersion"), json::integerValue(protocolVersion)},
                       {QStringLiteral("action"), action}};
    json::insertOptional(object, "expected", expected,
                         [](const CaptureSnapshot& snapshot) { return snapshot.toJson(); });
    json::insertOptional(object, "selectedIDs", selectedIDs, json::stringArray);
    json::insertOptional(object, "changes", changes, json::recordArray<LightroomChange>);
    json::insertOptional(object, "catalogPath", catalogPath);
    return object;
}

QJsonObject LightroomPendingRequest::toJson() const {
    return QJsonObject{{QStringLiteral("expiresAt"), json::integerValue(expiresAt)},
                       {QStringLiteral("request"), request.toJson()}};
}

QByteArray LightroomPendingRequest::encoded() const {
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

}  // namespace korvane
