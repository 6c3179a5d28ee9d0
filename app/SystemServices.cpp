#include "app/SystemServices.h"

#include "app/ClipboardPasteboard.h"
#include "app/DesktopServices.h"
#include "app/QtPanels.h"
#include "app/QuitStops.h"
#include "files/FolderListing.h"
#include "import/reader/PreviewService.h"
#include "import/reader/ReaderImport.h"
#include "resources/Resources.h"

namespace korvane {

ApplicationServices makeSystemServices(QuitStops& quitStops) {
    ApplicationServices services;
    WindowServices& window = services.window;
    window.panels = std::make_shared<QtPanels>();
    window.pasteboard = std::make_shared<ClipboardPasteboard>();
    window.desktop = std::make_shared<DesktopServices>();
    window.information = std::make_shared<BundleInformationSource>();
    // A client's file is outside input: PDFs and list images are read in reader processes
    // with limits of their own, so one broken file cannot hang or crash the window.
    ImportService::ReaderSettings readers;
    readers.readerPath = ImportService::applicationReaderPath();
    // The sources sheet's PDF previews are a client's file too: a reader renders their pages
    // under the import's limits and deadlines.
    window.previews = std::make_shared<reader::PreviewService>(readers);
    quitStops.add([previews = window.previews] { previews->stop(); });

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
    // A quit kills the import's readers, so its thread is free for the exit at once.
    workspace.importItems =
        ImportService::makeReaderImportRunner(readers, quitStops.quitRequested());
    workspace.captureOneHost = makeStandardScriptHost();
    workspace.applicationLocator = makeSystemApplicationLocator();
    workspace.lightroom.locator = workspace.applicationLocator;
    workspace.lightroom.preferences = workspace.preferences;
    return services;
}

}  // namespace korvane
