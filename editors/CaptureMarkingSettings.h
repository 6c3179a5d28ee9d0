#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "editors/CaptureColor.h"

namespace korvane {

// The automatic marking of one photo editor.
struct CaptureMarkingSettings {
    bool automatic = false;
    std::optional<qint64> rating;       // 1 to 5; absent: stars are left as they are
    std::optional<CaptureColor> color;  // absent: colour tags are left as they are
    bool preserveExisting = false;      // photos that already have stars or a tag keep them

    // What applies while the database holds no settings for an editor: automatic off, five
    // stars, no colour, existing marks kept.
    static CaptureMarkingSettings whenNoneStored();

    // What automatic marking will do (a star count and a colour tag, such as ★5・赤タグ), or that the photographer marks by hand.
    QString markingSummary() const;
    // The title of the select action when automatic marking sets something.
    QString selectButtonTitle() const;
    // Throws AppFailure for a rating outside 1 to 5, or automatic marking that sets nothing.
    void validate() const;

    // "rating" and "color" are left out when absent; a "color" outside 1 to 7 is unreadable,
    // a "rating" outside 1 to 5 is read and left to validate().
    static CaptureMarkingSettings fromJson(const QJsonObject& object);  // throws JsonDecodingError
    QJsonObject toJson() const;

    bool operator==(const CaptureMarkingSettings&) const = default;
};

}  // namespace korvane
