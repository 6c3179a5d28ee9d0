#include "store/Repository.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

std::optional<QString> WorkspaceStore::storeFolder() const {
    if (!m_repository) {
        return std::nullopt;
    }
    return m_repository->root();
}

std::optional<QString> WorkspaceStore::installedVersion(PhotoEditor editor) const {
    switch (editor) {
        case PhotoEditor::captureOne:
            return m_capture.installedVersion();
        case PhotoEditor::lightroomClassic: {
            // The same locator the Lightroom Classic link was given.
            const std::shared_ptr<ApplicationLocator> locator = m_services.applicationLocator
                                                                    ? m_services.applicationLocator
                                                                    : m_services.lightroom.locator;
            return locator ? LightroomBridge::installedVersion(*locator) : std::nullopt;
        }
    }
    return std::nullopt;
}

QString WorkspaceStore::lightroomPluginLocationText() const {
    return m_lightroom.pluginFolder().lastSavedLocationText();
}

}  // namespace korvane
