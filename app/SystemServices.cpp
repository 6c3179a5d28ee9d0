#include "app/SystemServices.h"

#include "app/ClipboardPasteboard.h"
#include "app/DesktopServices.h"
#include "app/QtPanels.h"
#include "files/FolderListing.h"
#include "import/ImportItems.h"
#include "resources/Resources.h"

namespace korvane {

ApplicationServices makeSystemServices() {
    ApplicationServices services;
    WindowServices& window = services.window;
    window.panels = std::make_shared<QtPanels>();
    window.pasteboard = std::make_shared<ClipboardPasteboard>();
    window.desktop = std::make_shared<DesktopServices>();
    window.information = std::make_shared<BundleInformationSource>();

    WorkspaceServices& workspace = services.workspace;
    workspace.preferences = standardPreferences();
    workspace.panels = window.panels;
    workspace.pasteboard = window.pasteboard;
    workspace.desktop = window.desktop;
    workspace.fileSystemInfo = makeMountTableFileSystemInfo();
    workspace.clock = makeSystemClock();
    workspace.executor = makeThreadPoolExecutor();
    workspace.pluginSource =
        makeFolderPluginSource(resourcePath(QStringLiteral("Korvane.lrplugin")));
    workspace.scanFolder = &ImportService::scanFolder;
    workspace.importItems = [](const QList<QUrl>& items, const NamingRule& rule,
                               bool jpegFilesAsNames) {
        return ImportService::importItems(items, rule, jpegFilesAsNames);
    };
    workspace.captureOneHost = makeStandardScriptHost();
    workspace.applicationLocator = makeSystemApplicationLocator();
    workspace.lightroom.locator = workspace.applicationLocator;
    workspace.lightroom.preferences = workspace.preferences;
    return services;
}

}  // namespace korvane
