#pragma once

#include <optional>

#include <QString>

namespace korvane {

// The general pasteboard (clipboard).
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Replaces the contents by the text; true only when reading it back gives the same text.
    virtual bool writeString(const QString& text) = 0;
    virtual std::optional<QString> readString() = 0;
};

}  // namespace korvane
