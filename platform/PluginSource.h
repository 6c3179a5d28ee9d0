#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace korvane {

struct PluginFile {
    QString relativePath;  // "/"-separated, inside the plug-in folder
    QByteArray bytes;
    bool operator==(const PluginFile&) const = default;
};

// Where the photo-editor plug-in folder that the application hands out is read from: the
// embedded copy in the application, a folder of files in tests.
class PluginSource {
public:
    virtual ~PluginSource() = default;
    // Every file of the folder, sorted by path; nullopt when the folder cannot be read whole.
    virtual std::optional<QList<PluginFile>> files() const = 0;
};

// Reads a folder recursively; `root` may be a Qt resource path (":/...") or a real folder.
std::shared_ptr<PluginSource> makeFolderPluginSource(const QString& root);

}  // namespace korvane
