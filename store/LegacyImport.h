#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QUrl>

#include "records/Client.h"
#include "records/NamingRule.h"
#include "records/PhotoList.h"
#include "store/Database.h"

namespace korvane {

class Repository;

// What the former product's data folder turns into; the caller adds it to its database and
// saves.
struct LegacyImportResult {
    QList<PhotoList> lists;  // in the order of the former projects, skipped ones left out
    QList<Client> clients;   // in the order of the former clients, mapped ones left out
    QStringList warnings;    // in the order they arose, already localised

    bool operator==(const LegacyImportResult&) const = default;
};

// Reads "案件と設定.json" of the chosen folder and its kept source files (copied into "Sources"
// through the repository). Never writes into the folder and does not change `database`; any
// failure ends the whole import with nothing returned, though copies already stored stay.
LegacyImportResult importLegacyData(const QUrl& folder, Repository& repository,
                                    const Database& database);

// A former "rules" object as a rule; a missing or mistyped value takes its default.
NamingRule legacyNamingRule(const std::optional<QJsonValue>& rules);

// A former date text, with or without fractions of a second; anything else is now.
QDateTime legacyDate(const std::optional<QJsonValue>& value);

}  // namespace korvane
