#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "editors/CaptureSnapshot.h"

namespace korvane {

// One answer of the catalogue's plug-in. Read strictly: a value of the wrong JSON type anywhere
// makes the whole answer unreadable; optional keys may be missing or null; unknown keys are
// ignored.
struct LightroomResponse {
    // The current marks of one photo of a snapshot answer.
    struct MarkedPhoto {
        QString id;
        qint64 rating = 0;
        QString label;  // empty for none

        static MarkedPhoto fromJson(const QJsonObject& object);  // throws JsonDecodingError
        QJsonObject toJson() const;

        bool operator==(const MarkedPhoto& other) const;
    };

    qint64 protocolVersion = 0;
    bool ok = false;
    std::optional<QString> error;
    std::optional<CaptureSnapshot> snapshot;
    std::optional<QList<MarkedPhoto>> marks;
    std::optional<QMap<QString, QString>> colorLabels;  // colour name -> the catalogue's label
    std::optional<QStringList> selectedIDs;

    static LightroomResponse fromJson(const QJsonObject& object);  // throws JsonDecodingError
    // The bytes of an answer file; anything but one readable answer throws JsonDecodingError.
    static LightroomResponse decode(const QByteArray& bytes);
    QJsonObject toJson() const;

    bool operator==(const LightroomResponse& other) const;
};

}  // namespace korvane
