#include "editors/CaptureMarkingSettings.h"

#include <QStringList>

#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"

namespace korvane {

CaptureMarkingSettings CaptureMarkingSettings::whenNoneStored() {
    return CaptureMarkingSettings{false, 5, std::nullopt, true};
}

QString CaptureMarkingSettings::markingSummary() const {
    if (!automatic || (!rating.has_value() && !color.has_value())) {
        return localized("星・カラータグは自分で付ける");
    }
    QStringList parts;
    if (rating.has_value()) {
        parts.append(QStringLiteral("★") + QString::number(*rating));
    }
    if (color.has_value()) {
        parts.append(localized("{0}タグ", colorName(*color)));
    }
    return parts.join(localized("・"));
}

QString CaptureMarkingSettings::selectButtonTitle() const {
    return localized("選択して{0}を付ける", markingSummary());
}

void CaptureMarkingSettings::validate() const {
    if (rating.has_value() && (*rating < 1 || *rating > 5)) {
        throw AppFailure(localized("星は1〜5から選んでください。"));
    }
    if (automatic && !rating.has_value() && !color.has_value()) {
        throw AppFailure(localized("自動で付ける星かカラータグを選んでください。"));
    }
}

CaptureMarkingSettings CaptureMarkingSettings::fromJson(const QJsonObject& object) {
    CaptureMarkingSettings settings;
    settings.automatic = json::requiredBool(object, "automatic");
    settings.rating = json::optionalInteger(object, "rating");
    settings.color = json::readOptional(object, "color", [](const QJsonValue& value) {
        const std::optional<CaptureColor> color = captureColorFromValue(json::readInteger(value));
        if (!color.has_value()) {
            json::failWrongValue();
        }
        return *color;
    });
    settings.preserveExisting = json::requiredBool(object, "preserveExisting");
    return settings;
}

QJsonObject CaptureMarkingSettings::toJson() const {
    QJsonObject object{{QStringLiteral("automatic"), automatic},
                       {QStringLiteral("preserveExisting"), preserveExisting}};
    json::insertOptional(object, "rating", rating, json::integerValue);
    json::insertOptional(object, "color", color,
                         [](CaptureColor color) { return json::integerValue(value(color)); });
    return object;
}

}  // namespace korvane
