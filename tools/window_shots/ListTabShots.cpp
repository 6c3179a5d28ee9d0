#include "tools/window_shots/ListTabShots.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QListView>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "main_window/MainView.h"
#include "main_window/history/HistoryTabNames.h"
#include "main_window/list/IntakePanel.h"
#include "main_window/list/ListTabNames.h"
#include "tests/support/workspace/SeededList.h"
#include "tools/window_shots/ShotServices.h"
#include "workspace/WorkspaceStore.h"

namespace korvane::shots {

namespace {

// Once the window is laid out, shows the bottom of the list workspace.
void scrollToBottom(MainView& view) {
    QTimer::singleShot(0, &view, [&view] {
        auto* scroller = view.findChild<QScrollArea*>(
            QString::fromLatin1(list_tab_names::listWorkspaceScroller));
        if (scroller != nullptr) {
            scroller->widget()->adjustSize();
            scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
        }
    });
}

}  // namespace

void arrangeListWithNames(WorkspaceStore& store, MainView&) {
    test::seedList(store);
}

void arrangeReviewBanner(WorkspaceStore& store, MainView& view) {
    test::seedList(store);
    scrollToBottom(view);
}

void prepareUndoBar(const QString& root) {
    Database seeded;
    {
        WorkspaceStore seeding(root, makeShotServices().workspace);
        test::seedList(seeding);
        seeded = seeding.db();
    }
    test::saveWithMarkUndo(seeded, root);
}

void arrangeUndoBar(WorkspaceStore&, MainView& view) {
    scrollToBottom(view);
}

void arrangeHistoryItem(WorkspaceStore& store, MainView& view) {
    test::seedList(store);
    store.setTab(MainTab::history);
    auto* list = view.findChild<QListView*>(QString::fromLatin1(history_tab_names::historyList));
    if (list != nullptr && list->model()->rowCount() > 0) {
        // The oldest item has a document line and a note.
        const QModelIndex oldest = list->model()->index(list->model()->rowCount() - 1, 0);
        list->selectionModel()->setCurrentIndex(oldest, QItemSelectionModel::ClearAndSelect);
    }
}

void arrangeIntakeDrag(WorkspaceStore&, MainView& view) {
    auto* panel = view.findChild<IntakePanel*>(QString::fromLatin1(list_tab_names::intakePanel));
    if (panel == nullptr) {
        return;
    }
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/select.pdf"))});
    QDragEnterEvent entered(panel->rect().center(), Qt::CopyAction, &files, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &entered);
}

}  // namespace korvane::shots
