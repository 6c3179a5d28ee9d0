#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include "platform/Clock.h"

namespace korvane {

// One file of a RAW folder listing.
struct ReferenceFile {
    QString name;          // extension included
    QString relativePath;  // below the listed folder

    static ReferenceFile fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const ReferenceFile& other) const;
};

// The listing of a RAW folder kept with a list.
struct RawReference {
    QString folderName;  // the last path component of the listed folder
    QDateTime checkedAt = currentTimeInWholeSeconds();
    QList<ReferenceFile> files;  // in listing order

    static RawReference fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const RawReference& other) const;
};

}  // namespace korvane
