#include "store/StoreLocation.h"

#include <QDir>
#include <QStandardPaths>

namespace korvane {

std::optional<QString> defaultStoreRoot() {
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty()) {
        return std::nullopt;
    }
    return QDir::cleanPath(dataFolder + QStringLiteral("/VastrelStore"));
}

}  // namespace korvane
