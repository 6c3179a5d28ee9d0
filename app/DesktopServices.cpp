#include "app/DesktopServices.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace korvane {

bool DesktopServices::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DesktopServices::revealFile(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}  // namespace korvane
