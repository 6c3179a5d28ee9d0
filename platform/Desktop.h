#pragma once

#include <QString>
#include <QUrl>

namespace korvane {

// Opening addresses and folders and revealing files with the desktop's own programs. Each call
// answers whether it worked, so a failure can be shown instead of passing silently.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool revealFile(const QString& path) = 0;
};

}  // namespace korvane
