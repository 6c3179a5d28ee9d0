#include "records/NameProfile.h"

#include "records/Localization.h"

namespace korvane {

QString textValue(NameProfile profile) {
    switch (profile) {
        case NameProfile::date:
            return QStringLiteral("date");
        case NameProfile::camera:
            return QStringLiteral("camera");
        case NameProfile::custom:
            return QStringLiteral("custom");
        case NameProfile::extensionOnly:
            return QStringLiteral("extensionOnly");
    }
    return {};
}

std::optional<NameProfile> nameProfileFromText(const QString& text) {
    for (NameProfile profile : {NameProfile::date, NameProfile::camera, NameProfile::custom,
                                NameProfile::extensionOnly}) {
        if (text == textValue(profile)) {
            return profile;
        }
    }
    return std::nullopt;
}

QString label(NameProfile profile) {
    if (profile == NameProfile::date) {
        return localized("標準（_日付4桁_4桁連番）");
    }
    return localized("カスタム形式");
}

const QList<NameProfile>& offeredNameProfiles() {
    static const QList<NameProfile> profiles{NameProfile::date, NameProfile::custom};
    return profiles;
}

}  // namespace korvane
