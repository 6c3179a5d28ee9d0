#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

namespace korvane {

// The star rating and colour label of one photo in the catalogue.
struct LightroomMark {
    qint64 rating = 0;  // 0 (none) to 5
    QString label;      // the catalogue's label text; empty for none

    static LightroomMark fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const LightroomMark& other) const;
};

// One photo's change in one run.
struct LightroomChange {
    QString id;  // the photo's id as the snapshot reports it
    LightroomMark before;
    LightroomMark after;

    static LightroomChange fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const LightroomChange& other) const;
};

// The undo record of one marking run in the catalogue, saved before the catalogue is touched.
struct LightroomUndo {
    QUuid id;
    QUuid listID;
    QString catalogPath;  // the snapshot's documentID
    QString catalogName;  // the snapshot's documentName
    bool completed = false;
    QDateTime createdAt;
    QList<LightroomChange> changes;  // in the order of the plan's resolved photos

    // Throws AppFailure with one fixed message whichever rule fails.
    void validate() const;

    static LightroomUndo fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const LightroomUndo& other) const;
};

}  // namespace korvane
