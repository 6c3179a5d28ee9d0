#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

// One photo (a variant) as the photo editor shows it.
struct CaptureVariant {
    QString id;  // the editor's own identifier, sent back to it to select or mark the photo
    QString name;
    bool visible = false;
    qint64 position = 0;
    std::optional<QString> imagePath;  // only where the snapshot reader needed it

    // The line that tells one candidate from the others in the plan sheet: folder, file name
    // and the variant label (バリアント N), joined by " / ", leaving out what the path does not give.
    QString variantDetail() const;

    // "imagePath" is left out when absent, and read as absent when missing or null.
    static CaptureVariant fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const CaptureVariant& other) const;
};

// What the photo editor shows at one moment.
struct CaptureSnapshot {
    QString version;
    QString documentID;
    QString documentName;
    QString collectionID;
    QString collectionName;
    QList<CaptureVariant> variants;  // the editor's order, visible or not
    QStringList selectedIDs;         // the editor's order

    // Every key is required; a bad variant makes the whole snapshot unreadable.
    static CaptureSnapshot fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    // Order matters: the same photos in another order are another snapshot.
    bool operator==(const CaptureSnapshot& other) const;
};

}  // namespace korvane
