#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include "editors/CaptureMarkChange.h"

namespace korvane {

// The undo record of one marking run in the first editor, saved before the first write.
struct CaptureMarkUndo {
    QUuid id;
    QUuid listID;
    QString documentID;
    QString documentName;
    QString collectionID;
    QDateTime createdAt;
    bool completed = false;
    QList<CaptureMarkChange> changes;  // one per photo whose marks the run changes

    // Throws AppFailure with one fixed message whichever rule fails.
    void validate() const;

    static CaptureMarkUndo fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const CaptureMarkUndo& other) const;
};

}  // namespace korvane
