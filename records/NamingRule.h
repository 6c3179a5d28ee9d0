#pragma once

#include <QJsonObject>
#include <QString>

#include "records/NameProfile.h"

namespace korvane {

// The file-name rule of a client, of a list, or the default rule. No identity of its own; two
// rules are equal when profile, templates (as canonically equivalent text) and caseSensitive are.
struct NamingRule {
    NameProfile profile = NameProfile::date;
    // The custom formats of a `custom` rule; kept but unused by the other profiles.
    QString templates = QStringLiteral("_####_####");
    bool caseSensitive = true;

    static NamingRule fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const NamingRule& other) const;
};

}  // namespace korvane
