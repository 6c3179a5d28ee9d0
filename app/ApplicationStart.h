#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/SystemServices.h"
#include "app/UpdateChecker.h"

class QNetworkAccessManager;

namespace korvane {

class DialogTranslation;
class LanguageStore;
class MainWindow;
class WorkspaceStore;

// The objects that live for the whole run, made in this order: the store, the update checker,
// the language store, the window. The window goes first when the run ends.
class RunningApplication {
public:
    RunningApplication(const std::optional<QString>& storeRoot, ApplicationServices services);
    ~RunningApplication();

    WorkspaceStore& store() { return *m_store; }
    UpdateChecker& updateChecker() { return *m_updateChecker; }
    LanguageStore& language() { return *m_language; }
    MainWindow& window() { return *m_window; }

    // Shows, raises and activates the window, for a later start on the same store folder.
    bool bringWindowForward();

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<WorkspaceStore> m_store;
    std::unique_ptr<UpdateChecker> m_updateChecker;
    std::unique_ptr<LanguageStore> m_language;
    std::unique_ptr<DialogTranslation> m_dialogTranslation;
    std::unique_ptr<MainWindow> m_window;
};

// Opens the store on `storeRoot` (none: the default folder), shows the window and then starts
// the once-per-run update check. Shared by the application, its benchmark and its screenshots.
std::unique_ptr<RunningApplication> startApplication(const std::optional<QString>& storeRoot,
                                                     ApplicationServices services);

}  // namespace korvane
