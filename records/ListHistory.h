#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include "platform/Clock.h"

namespace korvane {

// One hand-over record of a list. `kind` is a display text localised when the item is made
// (a selection, an undo of marks, names copied or written out, former history), not a closed
// set. The three snapshot fields are present only for a selection in a photo editor.
struct ListHistory {
    QUuid id = QUuid::createUuid();
    QDateTime at = currentTimeInWholeSeconds();
    QString kind;
    QStringList names;
    std::optional<QString> documentName;
    std::optional<QString> collectionName;
    std::optional<QString> captureVersion;
    QString note;

    static ListHistory fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const ListHistory& other) const;
};

}  // namespace korvane
