#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "editors/CaptureSnapshot.h"
#include "editors/LightroomUndo.h"

namespace korvane {

// One request to the catalogue's plug-in.
struct LightroomRequest {
    static constexpr qint64 currentProtocolVersion = 2;

    qint64 protocolVersion = currentProtocolVersion;
    QString action;                                 // "snapshot", "apply" or "undo"
    std::optional<CaptureSnapshot> expected;        // apply: the snapshot the plan was built on
    std::optional<QStringList> selectedIDs;         // apply: the photos to select, in plan order
    std::optional<QList<LightroomChange>> changes;  // apply: to write; undo: the record's
    std::optional<QString> catalogPath;             // undo: the record's catalogue

    static LightroomRequest snapshot();
    static LightroomRequest apply(const CaptureSnapshot& expected, const QStringList& selectedIDs,
                                  const QList<LightroomChange>& changes);
    static LightroomRequest undo(const LightroomUndo& record);

    // Absent optionals are left out, never written as null; a present empty list is an empty
    // array.
    QJsonObject toJson() const;

    bool operator==(const LightroomRequest&) const = default;
};

// The content of a request file.
struct LightroomPendingRequest {
    qint64 expiresAt = 0;  // whole seconds since 1970-01-01 00:00 UTC
    LightroomRequest request;

    QJsonObject toJson() const;
    // Compact UTF-8 JSON, as the request file holds it.
    QByteArray encoded() const;

    bool operator==(const LightroomPendingRequest&) const = default;
};

}  // namespace korvane
