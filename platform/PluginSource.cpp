#include "platform/PluginSource.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace korvane {

namespace {

class FolderPluginSource final : public PluginSource {
public:
    explicit FolderPluginSource(QString root) : m_root(std::move(root)) {}

    std::optional<QList<PluginFile>> files() const override {
        const QDir root(m_root);
        if (!root.exists()) {
            return std::nullopt;
        }
        QList<PluginFile> found;
        QDirIterator iterator(m_root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                              QDirIterator::Subdirectories);
        while (iterator.hasNext()) {
            const QString path = iterator.next();
            if (QFileInfo(path).isSymLink()) {
                return std::nullopt;  // the folder handed out is plain files only
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return std::nullopt;
            }
            found.append({root.relativeFilePath(path), file.readAll()});
        }
        std::sort(found.begin(), found.end(), [](const PluginFile& a, const PluginFile& b) {
            return a.relativePath < b.relativePath;
        });
        return found;
    }

private:
    QString m_root;
};

}  // namespace

std::shared_ptr<PluginSource> makeFolderPluginSource(const QString& root) {
    return std::make_shared<FolderPluginSource>(root);
}

}  // namespace korvane
