#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include "store/Database.h"

namespace korvane {

// The body of a backup file: the whole database and the bytes of every stored file it refers
// to, by stored name.
struct BackupEnvelope {
    QString format;
    qint64 version = 0;
    QDateTime createdAt;
    Database database;
    QMap<QString, QByteArray> attachments;

    static constexpr const char* formatName = "VastrelStoreBackup";
    static constexpr qint64 currentVersion = 1;

    // Every key is required; the database is read by its own strict rules.
    static BackupEnvelope fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const BackupEnvelope&) const = default;
};

}  // namespace korvane
