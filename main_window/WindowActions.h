#pragma once

#include <array>

#include <QAction>
#include <QActionGroup>
#include <QList>
#include <QObject>

namespace korvane {

class LanguageStore;
class WorkspaceStore;

// The window-wide commands, each one QAction that the menus and the buttons share. Qt makes a
// key bound twice ambiguous, and then neither fires, so every key lives on its action only.
enum class WindowAction {
    newList,
    openList,
    addJPEGFolder,
    pasteText,
    exportText,
    settings,
    captureOne,
    lightroomClassic,
    select,
    markingSettings,
    undoMarks,
    copyList
};

// Owns the actions, calls one store action from each, and keeps their titles, checks and
// enabled states in step with the store and the interface language.
class WindowActions : public QObject {
    Q_OBJECT

public:
    WindowActions(WorkspaceStore& store, LanguageStore& language, QObject* parent = nullptr);

    QAction* action(WindowAction which) const;
    static const QList<WindowAction>& all();

    void refresh();
    void retranslate();

private:
    QAction* make(WindowAction which, const char* name);

    WorkspaceStore& m_store;
    std::array<QAction*, static_cast<size_t>(WindowAction::copyList) + 1> m_actions{};
    QActionGroup* m_editors;
};

}  // namespace korvane
