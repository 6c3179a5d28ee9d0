#pragma once

#include <QString>

namespace korvane {

// The path of a resource the application carries, such as "English.json".
QString resourcePath(const QString& name);

}  // namespace korvane
