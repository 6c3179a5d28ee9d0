#pragma once

#include "platform/Desktop.h"

namespace korvane {

// Opens addresses and folders with the desktop's own programs.
class DesktopServices final : public Desktop {
public:
    bool openUrl(const QUrl& url) override;
    // The desktop has no common way to point at a file, so its folder is opened.
    bool revealFile(const QString& path) override;
};

}  // namespace korvane
