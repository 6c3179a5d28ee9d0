#pragma once

#include <QMainWindow>

#include "main_window/WindowServices.h"

namespace korvane {

class LanguageStore;
class MainView;
class WorkspaceStore;

// The one application window: the menu bar over the main view.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(WorkspaceStore& store, LanguageStore& language, WindowServices services,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    MainView& mainView();

private:
    MainView* m_mainView = nullptr;
};

}  // namespace korvane
