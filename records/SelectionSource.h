#pragma once

#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "platform/Clock.h"
#include "records/TextRecord.h"

namespace korvane {

// One imported source of names. `kind` is an open set of texts ("pdf", "image", "text", "jpeg",
// "folder", "manual" and the kinds of former data), so it stays a text.
struct SelectionSource {
    QUuid id = QUuid::createUuid();
    QString label;
    QString kind;
    QString originalText;
    std::optional<QString> storedFile;
    QList<TextRecord> records;
    QStringList notices;  // already localised
    QDateTime importedAt = currentTimeInWholeSeconds();

    static SelectionSource fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const SelectionSource& other) const;
};

}  // namespace korvane
