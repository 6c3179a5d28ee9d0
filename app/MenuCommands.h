#pragma once

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QObject>

#include "main_window/sheets/WindowServices.h"
#include "records/Localization.h"

namespace korvane {

class LanguageStore;
class WindowActions;
class WorkspaceStore;

// The menu bar: "ファイル" (the new-item group, settings, quit), "言語 / Language", "写真ソフト"
// and "ヘルプ". The store's commands are the window's shared actions, so each key stays bound once;
// the menus are built once and their titles, checks and states change in place.
class MenuCommands : public QObject {
    Q_OBJECT

public:
    MenuCommands(QMenuBar& bar, WindowActions& actions, WorkspaceStore& store,
                 LanguageStore& language, WindowServices services, QObject* parent = nullptr);

    QAction* quitAction() const { return m_quit; }
    QAction* usageAction() const { return m_usage; }
    QAction* languageAction(AppLanguage language) const;

    void refresh();
    void retranslate();

private:
    QMenu* addMenu(QMenuBar& bar, const char* name);

    WorkspaceStore& m_store;
    LanguageStore& m_language;
    WindowServices m_services;
    QMenu* m_fileMenu;
    QMenu* m_languageMenu;
    QMenu* m_photoMenu;
    QMenu* m_editorMenu;
    QMenu* m_helpMenu;
    QAction* m_quit;
    QAction* m_usage;
    QActionGroup* m_languages;
};

}  // namespace korvane
