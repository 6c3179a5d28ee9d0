#include "platform/Panels.h"

namespace korvane {

OpenPanelRequest singleFolderRequest(const QString& title) {
    OpenPanelRequest request;
    request.title = title;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.allowsMultipleSelection = false;
    return request;
}

std::optional<QUrl> runSingleChoicePanel(Panels& panels, const OpenPanelRequest& request) {
    const std::optional<QList<QUrl>> chosen = panels.runOpenPanel(request);
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    return chosen->first();
}

}  // namespace korvane
