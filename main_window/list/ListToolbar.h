#pragma once

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "records/PhotoList.h"

namespace korvane {

class WorkspaceStore;

// The row of small controls under the name table, with the "その他" menu. Every state is
// updated in place.
class ListToolbar : public QWidget {
    Q_OBJECT

public:
    ListToolbar(WorkspaceStore& store, QWidget* parent = nullptr);

    // `hasRows`: the list shows at least one row.
    void showList(const PhotoList& list, bool hasRows);
    void showSelection(bool rowSelected);
    void showUndoClear(bool canUndoClear);
    void retranslate();

private:
    QPushButton* m_addManual;
    QPushButton* m_editName;
    QPushButton* m_excludeRow;
    QPushButton* m_clearList;
    QPushButton* m_undoClear;
    QToolButton* m_more;
    QMenu* m_moreMenu;
    QAction* m_compareRaw;
    QAction* m_clearReference;
    QAction* m_includeAll;
    QAction* m_exportText;
};

}  // namespace korvane
