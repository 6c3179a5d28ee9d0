#include "app/ApplicationStart.h"

#include <QNetworkAccessManager>

#include "app/DialogTranslation.h"
#include "app/MainWindow.h"
#include "main_window/MainView.h"
#include "records/LanguageStore.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

RunningApplication::RunningApplication(const std::optional<QString>& storeRoot,
                                       ApplicationServices services) {
    if (!services.workspace.clock) {
        services.workspace.clock = makeSystemClock();
    }
    if (!services.workspace.preferences) {
        services.workspace.preferences = standardPreferences();
    }
    // Nothing of the release list may come from or go to a disk cache; a manager has none
    // unless one is set.
    m_network = std::make_unique<QNetworkAccessManager>();
    m_store = std::make_unique<WorkspaceStore>(storeRoot, services.workspace);
    m_updateChecker = std::make_unique<UpdateChecker>(services.window.information,
                                                      services.workspace.clock, *m_network);
    m_language = std::make_unique<LanguageStore>(services.workspace.preferences);
    m_dialogTranslation = std::make_unique<DialogTranslation>(*m_language);
    m_window = std::make_unique<MainWindow>(*m_store, *m_language, services.window);

    QObject::connect(m_updateChecker.get(), &UpdateChecker::availableUpdateChanged,
                     &m_window->mainView(), &MainView::setAvailableUpdate);
    // A check still running when the window goes is stopped, and runs again with the next one.
    QObject::connect(m_window.get(), &QObject::destroyed, m_updateChecker.get(),
                     &UpdateChecker::cancel);
}

RunningApplication::~RunningApplication() = default;

bool RunningApplication::bringWindowForward() {
    m_window->show();
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->raise();
    m_window->activateWindow();
    return true;
}

std::unique_ptr<RunningApplication> startApplication(const std::optional<QString>& storeRoot,
                                                     ApplicationServices services) {
    auto application = std::make_unique<RunningApplication>(storeRoot, std::move(services));
    application->window().show();
    application->updateChecker().checkForUpdate();
    return application;
}

}  // namespace korvane
