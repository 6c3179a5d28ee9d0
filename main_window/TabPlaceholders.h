#pragma once

#include <QWidget>

#include "main_window/WindowServices.h"

namespace korvane {

class LanguageStore;
class WorkspaceStore;

// The panes of the tabs. Until each is built, it is a placeholder that carries its name.
QWidget* makeListWorkspace(WorkspaceStore& store, LanguageStore& language,
                           const WindowServices& services, QWidget* parent);
QWidget* makeClientsView(WorkspaceStore& store, LanguageStore& language,
                         const WindowServices& services, QWidget* parent);
QWidget* makeHistoryView(WorkspaceStore& store, LanguageStore& language,
                         const WindowServices& services, QWidget* parent);

}  // namespace korvane
