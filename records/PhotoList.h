#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include "platform/Clock.h"
#include "records/ListHistory.h"
#include "records/Localization.h"
#include "records/NameEntry.h"
#include "records/NamingRule.h"
#include "records/RawReference.h"
#include "records/ReturnFormat.h"
#include "records/SelectionSource.h"

namespace korvane {

// One list of returned selects. `PhotoList{}` is a new list: a fresh id, the localised default
// title and client name of this moment, the default rule, and the current time in all three
// dates.
struct PhotoList {
    QUuid id = QUuid::createUuid();
    QString title = localized("新しいリスト");
    std::optional<QUuid> clientID;  // may name a client that no longer exists
    QString clientName = localized("標準");
    NamingRule rule;
    ReturnFormat returnFormat = ReturnFormat::jpeg;
    QDateTime createdAt = currentTimeInWholeSeconds();
    QDateTime updatedAt = currentTimeInWholeSeconds();
    QDateTime lastOpenedAt = currentTimeInWholeSeconds();
    bool archived = false;
    QList<NameEntry> entries;
    QList<SelectionSource> sources;
    QList<ListHistory> history;  // oldest first
    std::optional<RawReference> reference;
    std::optional<QString> legacyID;  // the former data's project id this list came from

    // Takes out the source and every entry it gave, the entries first.
    void removeSource(const QUuid& sourceID);

    static PhotoList fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const PhotoList& other) const;
};

}  // namespace korvane
