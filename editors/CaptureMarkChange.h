#pragma once

#include <QJsonObject>
#include <QString>

namespace korvane {

// The star rating (0 to 5, 0 none) and colour tag (0 to 7, 0 none) of one photo.
struct CaptureMarkState {
    qint64 rating = 0;
    qint64 color = 0;

    static CaptureMarkState fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const CaptureMarkState&) const = default;
};

// One photo's planned change of marks.
struct CaptureMarkChange {
    QString variantID;
    CaptureMarkState before;  // when the run was prepared
    CaptureMarkState after;   // what the run gives it

    static CaptureMarkChange fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const CaptureMarkChange& other) const;
};

}  // namespace korvane
