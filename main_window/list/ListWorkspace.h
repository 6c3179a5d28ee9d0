#pragma once

#include <QAction>
#include <QWidget>

namespace korvane {

class ActionBar;
class IntakePanel;
class LanguageStore;
class ListHeader;
class NameTablePanel;
class NamingRuleLine;
class ReviewBanner;
class UndoBar;
class WorkspaceStore;

// The list tab's content while a list is open: the header, the naming-rule line, the intake
// panel, the name table, the review banner, the action bar and the undo bar, in that order.
// It lives as long as the same list stays open, and each store signal updates it in place.
class ListWorkspace : public QWidget {
    Q_OBJECT

public:
    // `select`: the window's select action, which the select button triggers.
    ListWorkspace(WorkspaceStore& store, LanguageStore& language, QAction* select,
                  QWidget* parent = nullptr);

private:
    void refresh();
    void refreshEditor();
    void retranslate();

    WorkspaceStore& m_store;
    QWidget* m_content;
    ListHeader* m_header;
    NamingRuleLine* m_ruleLine;
    IntakePanel* m_intake;
    NameTablePanel* m_table;
    ReviewBanner* m_banner;
    ActionBar* m_actionBar;
    UndoBar* m_undoBar;
};

}  // namespace korvane
