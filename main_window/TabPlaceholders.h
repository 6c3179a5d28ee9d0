#pragma once

#include <QWidget>

#include "main_window/WindowServices.h"

namespace korvane {

class LanguageStore;
class WorkspaceStore;

// The panes of the tabs, each made anew when its tab is shown.
QWidget* makeListWorkspace(WorkspaceStore& store, LanguageStore& language,
                           const WindowServices& services, QWidget* parent);
QWidget* makeClientsView(WorkspaceStore& store, LanguageStore& language,
                         const WindowServices& services, QWidget* parent);
QWidget* makeHistoryView(WorkspaceStore& store, LanguageStore& language,
                         const WindowServices& services, QWidget* parent);

}  // namespace korvane
