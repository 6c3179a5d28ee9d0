#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include "platform/RandomUuid.h"

namespace korvane {

// One photo file name of a list. Only `id` has a default; the maker gives every other field.
struct NameEntry {
    QUuid id = makeRandomUuid();  // an import makes many
    QString name;
    QString original;
    QUuid sourceID;
    bool needsReview = false;
    bool excluded = false;
    qint64 page = 0;
    std::optional<float> confidence;

    static NameEntry fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const NameEntry& other) const;
};

}  // namespace korvane
