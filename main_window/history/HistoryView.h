#pragma once

#include <optional>

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QUuid>
#include <QWidget>

#include "records/ListHistory.h"

namespace korvane {

class EmptyState;
class LanguageStore;
class ListHeader;
class WorkspaceStore;

// The hand-over record of the open list, newest first, with the chosen item's names in full
// and a way to copy them again. Made anew each time the tab is shown, so nothing is chosen.
class HistoryView : public QWidget {
    Q_OBJECT

public:
    static constexpr int idRole = Qt::UserRole + 1;
    static constexpr int countRole = Qt::UserRole + 2;
    static constexpr int dateRole = Qt::UserRole + 3;

    HistoryView(WorkspaceStore& store, LanguageStore& language, QWidget* parent = nullptr);

    std::optional<QUuid> selected() const { return m_selected; }
    QListView* historyList() const { return m_list; }

private:
    void refresh();
    void fillList(const QList<ListHistory>& history);
    void showDetail(const QList<ListHistory>& history);
    void choose(const QModelIndex& index);
    void retranslate();

    WorkspaceStore& m_store;
    std::optional<QUuid> m_selected;
    std::optional<std::optional<QUuid>> m_shownListID;
    QWidget* m_content;
    ListHeader* m_header;
    QPushButton* m_openList;
    QLabel* m_caption;
    QStandardItemModel* m_model;
    QListView* m_list;
    QStackedWidget* m_detailStack;
    EmptyState* m_empty;
    QWidget* m_detail;
    QLabel* m_kind;
    QLabel* m_document;
    QPlainTextEdit* m_names;
    QLabel* m_note;
    QPushButton* m_copy;
    QStringList m_shownNames;
};

}  // namespace korvane
