#pragma once

#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUuid>

#include "main_window/sheets/CatalogModel.h"
#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"

namespace korvane {

// Finds, opens and archives the stored lists: a search over titles and client names, a scope,
// and the lists latest used first. The searched texts are folded once per change of the
// database, never per keystroke.
class CatalogView : public SheetPanel {
    Q_OBJECT

public:
    explicit CatalogView(const SheetContext& context);

    std::optional<QUuid> selected() const { return m_selected; }
    CatalogModel* model() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CatalogScope scope() const;
    void reloadEntries();
    void refill();
    void showSelection();
    void takeSelectionFromTable();
    void openSelected();
    void toggleArchived();
    std::optional<PhotoList> selectedStoredList() const;
    void refreshButtons();
    void retranslate();

    WorkspaceStore& m_store;
    QList<CatalogEntry> m_entries;
    std::optional<QUuid> m_selected;
    bool m_refilling = false;
    QLabel* m_heading;
    QPushButton* m_closeButton;
    QLabel* m_searchSymbol;
    QLineEdit* m_searchField;
    QLabel* m_scopeLabel;
    QComboBox* m_scopePicker;
    CatalogModel* m_model;
    QTableView* m_table;
    QLabel* m_orderCaption;
    QPushButton* m_archiveButton;
    QPushButton* m_openButton;
};

}  // namespace korvane
