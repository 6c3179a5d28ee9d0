#pragma once

#include <optional>

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "main_window/PellumUpdate.h"
#include "main_window/sheets/WindowServices.h"

namespace korvane {

class ErrorAlert;
class LanguageStore;
class SegmentedControl;
class SheetHost;
class SheetRouter;
class TitleRow;
class WindowActions;
class WindowStatusBar;
class WorkspaceStore;

// The root view of the application window: the title row, the tab picker, the tab content and
// the status bar, with the sheets and the error alert above them. It keeps no data of its own:
// everything shown comes from the store, the language store and the update check's result.
class MainView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumViewSize{980, 740};
    static constexpr QSize defaultViewSize{1120, 850};

    MainView(WorkspaceStore& store, LanguageStore& language, WindowServices services,
             QWidget* parent = nullptr);
    ~MainView() override;

    // The result of the update check; none hides the update link.
    void setAvailableUpdate(std::optional<PellumUpdate> update);
    std::optional<PellumUpdate> availableUpdate() const { return m_availableUpdate; }

    WindowActions& windowActions() const { return *m_actions; }
    SheetHost& sheetHost() const { return *m_host; }

private:
    void refreshGating();
    void showTab();
    void refreshListTab();
    void followError();
    void languageDidChange();
    void retranslate();
    static void retitleWindows();

    WorkspaceStore& m_store;
    LanguageStore& m_language;
    WindowServices m_services;
    std::optional<PellumUpdate> m_availableUpdate;

    WindowActions* m_actions;
    TitleRow* m_titleRow;
    SegmentedControl* m_tabPicker;
    QWidget* m_tabContent;
    WindowStatusBar* m_statusBar;
    SheetHost* m_host;
    SheetRouter* m_router;

    QPointer<QWidget> m_shownTab;
    std::optional<int> m_shownTabIndex;
    // What the list tab shows, once it shows anything: the empty state (none) or the workspace
    // of the list with this id.
    bool m_listTabFilled = false;
    std::optional<QUuid> m_shownListID;
};

}  // namespace korvane
