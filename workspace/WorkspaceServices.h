#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include "editors/lightroom/LightroomBridge.h"
#include "import/ImportItems.h"
#include "platform/ApplicationLocator.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Executor.h"
#include "platform/FileSystemInfo.h"
#include "platform/Panels.h"
#include "platform/Pasteboard.h"
#include "platform/PluginSource.h"
#include "platform/Preferences.h"
#include "platform/ScriptHost.h"
#include "records/NamingRule.h"

namespace korvane {

// Lists the files below a folder whose lower-cased extension is in the set. Runs off the main
// thread, so it must use nothing but its arguments.
using FolderScanner =
    std::function<QList<QUrl>(const QUrl& folder, const QSet<QString>& extensions)>;

// Reads the items into sources and names under the rule. Runs off the main thread.
using ImportRunner = std::function<ImportResult(const QList<QUrl>& items, const NamingRule& rule,
                                                bool jpegFilesAsNames)>;

// Everything the store reaches outside itself through. The application hands in the real
// services; tests hand in scripted ones.
struct WorkspaceServices {
    // The standard user defaults (the editor choice is kept there).
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<Panels> panels;
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<Desktop> desktop;
    std::shared_ptr<FileSystemInfo> fileSystemInfo;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Executor> executor;
    std::shared_ptr<PluginSource> pluginSource;
    FolderScanner scanFolder;
    ImportRunner importItems;
    // Capture One is driven through scripts on this host; both editors are found through the
    // locator. None: the platform's own.
    std::shared_ptr<ScriptHost> captureOneHost;
    std::shared_ptr<ApplicationLocator> applicationLocator;
    // The rest of what the Lightroom Classic link reaches the system through; its locator is
    // replaced by `applicationLocator` when that is given.
    LightroomBridge::Environment lightroom;
};

}  // namespace korvane
