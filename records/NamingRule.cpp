#include "records/NamingRule.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

NamingRule NamingRule::fromJson(const QJsonObject& object) {
    return NamingRule{
        .profile = json::requiredEnum(object, "profile", nameProfileFromText),
        .templates = json::requiredString(object, "templates"),
        .caseSensitive = json::requiredBool(object, "caseSensitive"),
    };
}

QJsonObject NamingRule::toJson() const {
    return QJsonObject{
        {"profile", textValue(profile)},
        {"templates", templates},
        {"caseSensitive", caseSensitive},
    };
}

bool NamingRule::operator==(const NamingRule& other) const {
    using records::sameValue;
    return sameValue(profile, other.profile) && sameValue(templates, other.templates) &&
           sameValue(caseSensitive, other.caseSensitive);
}

}  // namespace korvane
