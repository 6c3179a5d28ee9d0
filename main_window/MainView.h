#pragma once

#include <optional>

#include <QWidget>

#include "main_window/PellumUpdate.h"
#include "main_window/WindowServices.h"

namespace korvane {

class LanguageStore;
class WorkspaceStore;

// The root view of the application window: the title row, the tab picker, the tab content and
// the status bar, with the sheets and the error alert above them.
class MainView : public QWidget {
    Q_OBJECT

public:
    MainView(WorkspaceStore& store, LanguageStore& language, WindowServices services,
             QWidget* parent = nullptr);
    ~MainView() override;

    // The result of the update check; none hides the update link.
    void setAvailableUpdate(std::optional<PellumUpdate> update);
    std::optional<PellumUpdate> availableUpdate() const { return m_availableUpdate; }

private:
    WorkspaceStore& m_store;
    LanguageStore& m_language;
    WindowServices m_services;
    std::optional<PellumUpdate> m_availableUpdate;
};

}  // namespace korvane
