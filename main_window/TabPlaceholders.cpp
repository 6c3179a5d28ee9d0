#include "main_window/TabPlaceholders.h"

#include "main_window/ClientsView.h"
#include "main_window/HistoryView.h"
#include "main_window/ListWorkspace.h"
#include "main_window/MainView.h"
#include "main_window/WindowActions.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

QWidget* makeListWorkspace(WorkspaceStore& store, LanguageStore& language, const WindowServices&,
                           QWidget* parent) {
    // The select button triggers the window's action, which holds Ctrl+Return.
    QAction* select = nullptr;
    for (QWidget* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parentWidget()) {
        if (auto* view = qobject_cast<MainView*>(ancestor)) {
            select = view->windowActions().action(WindowAction::select);
            break;
        }
    }
    return new ListWorkspace(store, language, select, parent);
}

QWidget* makeClientsView(WorkspaceStore& store, LanguageStore& language,
                         const WindowServices& services, QWidget* parent) {
    return new ClientsView(store, language, services, parent);
}

QWidget* makeHistoryView(WorkspaceStore& store, LanguageStore& language, const WindowServices&,
                         QWidget* parent) {
    return new HistoryView(store, language, parent);
}

}  // namespace korvane
