#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

namespace korvane {

// The kind of a naming rule. `camera` and `extensionOnly` are only read from stored and former
// data; new rules are offered as `date` or `custom`.
enum class NameProfile { date, camera, custom, extensionOnly };

QString textValue(NameProfile profile);
// Exact and case-sensitive: "Date" or "extension" give none.
std::optional<NameProfile> nameProfileFromText(const QString& text);
// The localised display text.
QString label(NameProfile profile);
// The profiles offered for choice, in order.
const QList<NameProfile>& offeredNameProfiles();

inline size_t qHash(NameProfile profile, size_t seed = 0) {
    return ::qHash(textValue(profile), seed);
}

}  // namespace korvane
