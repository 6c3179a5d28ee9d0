#include "app/RealServices.h"

#include "files/FolderListing.h"
#include "import/ImportItems.h"
#include "platform/Executor.h"
#include "platform/FileSystemInfo.h"
#include "platform/PluginSource.h"
#include "platform/Preferences.h"
#include "resources/Resources.h"

namespace korvane {

ApplicationServices realApplicationServices() {
    ApplicationServices services;
    WorkspaceServices& workspace = services.workspace;
    workspace.preferences = standardPreferences();
    workspace.fileSystemInfo = makeMountTableFileSystemInfo();
    workspace.clock = makeSystemClock();
    workspace.executor = makeThreadPoolExecutor();
    workspace.pluginSource =
        makeFolderPluginSource(resourcePath(QStringLiteral("Korvane.lrplugin")));
    workspace.scanFolder = [](const QUrl& folder, const QSet<QString>& extensions) {
        return ImportService::scanFolder(folder, extensions);
    };
    workspace.importItems = [](const QList<QUrl>& items, const NamingRule& rule,
                               bool jpegFilesAsNames) {
        return ImportService::importItems(items, rule, jpegFilesAsNames);
    };
    services.information = std::make_shared<BundleInformationSource>();
    return services;
}

}  // namespace korvane
