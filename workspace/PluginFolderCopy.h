#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/PluginSource.h"

namespace korvane {

// True when the entry at `path` is a folder holding exactly these files, byte for byte, and the
// folders they lie in, nothing else. Links are never followed: a link anywhere is a difference.
bool folderMatchesPlugin(const QString& path, const QList<PluginFile>& files);

// Writes the files as the new folder `name` inside `parent`. They go to a new hidden sibling
// first, which is renamed into place only when complete and only while nothing has the name, so
// a half-written copy never takes the name. Nothing is left behind on failure. Gives the
// failure's description, or nothing on success.
std::optional<QString> copyPluginFolder(const QString& parent, const QString& name,
                                        const QList<PluginFile>& files);

}  // namespace korvane
