#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QUrl>

#include "records/RawReference.h"

namespace korvane {

// The path of `file` below `folder`, "/"-separated, or none when the file does not lie below it.
// Both are absolute local paths; a trailing "/" on the folder and the root folder itself work.
std::optional<QString> relativePathBelow(const QString& folder, const QString& file);

// One entry per listed file that lies below the folder, in listing order; the others are left
// out, since their place relative to the folder cannot be told.
QList<ReferenceFile> referenceFiles(const QString& folder, const QList<QUrl>& files);

// The last path component of a folder path, also when given with a trailing "/".
QString folderDisplayName(const QString& folder);

}  // namespace korvane
