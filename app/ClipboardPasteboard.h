#pragma once

#include "platform/Pasteboard.h"

namespace korvane {

// The desktop's clipboard. A write counts only when reading the clipboard back gives the text.
class ClipboardPasteboard final : public Pasteboard {
public:
    bool writeString(const QString& text) override;
    // None when the clipboard holds no text, so an empty text is told apart from no text.
    std::optional<QString> readString() override;
};

}  // namespace korvane
