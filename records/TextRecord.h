#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

namespace korvane {

// One piece of text of a source: a line, or (when `authoritative`) a single file name. It has
// no identity and no defaults; the maker gives every field.
struct TextRecord {
    QString text;
    qint64 page = 0;
    bool ocr = false;
    bool authoritative = false;
    std::optional<float> confidence;

    static TextRecord fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const TextRecord& other) const;
};

}  // namespace korvane
