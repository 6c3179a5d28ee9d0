#include "editors/CaptureMarkChange.h"

#include "platform/UnicodeText.h"
#include "records/JsonCoding.h"

namespace korvane {

CaptureMarkState CaptureMarkState::fromJson(const QJsonObject& object) {
    return CaptureMarkState{json::requiredInteger(object, "rating"),
                            json::requiredInteger(object, "color")};
}

QJsonObject CaptureMarkState::toJson() const {
    return QJsonObject{{QStringLiteral("rating"), json::integerValue(rating)},
                       {QStringLiteral("color"), json::integerValue(color)}};
}

CaptureMarkChange CaptureMarkChange::fromJson(const QJsonObject& object) {
    return CaptureMarkChange{json::requiredString(object, "variantID"),
                             json::requiredRecord<CaptureMarkState>(object, "before"),
                             json::requiredRecord<CaptureMarkState>(object, "after")};
}

QJsonObject CaptureMarkChange::toJson() const {
    return QJsonObject{{QStringLiteral("variantID"), variantID},
                       {QStringLiteral("before"), before.toJson()},
                       {QStringLiteral("after"), after.toJson()}};
}

bool CaptureMarkChange::operator==(const CaptureMarkChange& other) const {
    return textEquals(variantID, other.variantID) && before == other.before && after == other.after;
}

}  // namespace korvane
