#pragma once

#include <QMainWindow>

#include "main_window/sheets/WindowServices.h"

namespace korvane {

class LanguageStore;
class MainView;
class MenuCommands;
class WorkspaceStore;

// The one application window: the menu bar over the main view, titled with the product's name
// and opening with the view at its default size.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(WorkspaceStore& store, LanguageStore& language, WindowServices services,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    MainView& mainView();
    MenuCommands& menuCommands();

private:
    MainView* m_mainView = nullptr;
    MenuCommands* m_menus = nullptr;
};

}  // namespace korvane
