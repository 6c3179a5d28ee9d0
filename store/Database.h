#pragma once

#include <functional>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QUuid>

#include "editors/CaptureMarkUndo.h"
#include "editors/CaptureMarkingSettings.h"
#include "editors/LightroomUndo.h"
#include "records/Client.h"
#include "records/NamingRule.h"
#include "records/PhotoList.h"

namespace korvane {

// The whole stored state: the one document kept as "lists.json" and carried inside backups.
struct Database {
    qint64 schema = 1;
    QList<Client> clients;
    QList<PhotoList> lists;
    std::optional<CaptureMarkingSettings> captureMarking;
    std::optional<CaptureMarkUndo> captureMarkUndo;
    std::optional<CaptureMarkingSettings> lightroomMarking;
    std::optional<LightroomUndo> lightroomUndo;
    // Absent: the default NamingRule stands in its place.
    std::optional<NamingRule> defaultNamingRule;
    // May name no list.
    std::optional<QUuid> activeListID;

    // The data of a first start: one standard client and one new list, which is active.
    static Database init();

    // Gives the database back unchanged when every stored rule holds; otherwise throws the
    // AppFailure of the first broken rule. Nothing is repaired or dropped: one bad record
    // refuses the whole document.
    Database validated() const;
    // The same checks in the same order, leaving out those of one list alone for every list
    // that `knownValid` vouches for (one exactly equal to a list that passed them before). The
    // checks across lists still see every list.
    Database validated(const std::function<bool(const PhotoList&)>& knownValid) const;

    static Database fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const Database&) const = default;
};

}  // namespace korvane
