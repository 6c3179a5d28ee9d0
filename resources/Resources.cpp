#include "resources/Resources.h"

namespace korvane {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/korvane/") + name;
}

}  // namespace korvane
