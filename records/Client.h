#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include "records/Localization.h"
#include "records/NamingRule.h"
#include "records/ReturnFormat.h"

namespace korvane {

// A client of the photographer. A new client takes a fresh id and a name localised in the
// interface language of the moment it is made.
struct Client {
    QUuid id = QUuid::createUuid();
    QString name = localized("新しいクライアント");
    NamingRule rule;
    ReturnFormat returnFormat = ReturnFormat::jpeg;

    static Client fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const Client& other) const;
};

}  // namespace korvane
