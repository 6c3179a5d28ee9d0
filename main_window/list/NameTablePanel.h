#pragma once

#include <QLabel>
#include <QMenu>

#include "main_window/kit/TintedPanel.h"
#include "records/NameRow.h"
#include "records/PhotoList.h"

namespace korvane {

class LinkButton;
class ListToolbar;
class NameTableModel;
class NameTableView;
class WorkspaceStore;

// The rounded panel in the middle of the list tab: the summary line, the name table and the
// list toolbar under it.
class NameTablePanel : public TintedPanel {
    Q_OBJECT

public:
    NameTablePanel(WorkspaceStore& store, QWidget* parent = nullptr);

    // One refresh from the list: a model reset with the rows made once, the counts, the
    // toolbar's states and the selection again.
    void showList(const PhotoList& list, QList<NameRow> rows);
    // The store's selection changed: only the highlight and the controls that need a row.
    void showSelection();
    void showUndoClear();
    void retranslate();

    NameTableView* table() const { return m_table; }
    QMenu* contextMenu() const { return m_menu; }

private:
    void showCounts(qsizetype rows, qsizetype duplicates, qsizetype sources);
    void openContextMenu(const QPoint& position);
    bool selectedRowShown() const;

    WorkspaceStore& m_store;
    NameTableModel* m_model;
    QLabel* m_title;
    QLabel* m_rowCount;
    QLabel* m_duplicateCount;
    LinkButton* m_sourcesButton;
    NameTableView* m_table;
    ListToolbar* m_toolbar;
    QMenu* m_menu;
    QAction* m_editAction;
    QAction* m_excludeAction;
    qsizetype m_rows = 0;
    qsizetype m_duplicates = 0;
    qsizetype m_sources = 0;
};

}  // namespace korvane
