#include "main_window/list/ListWorkspace.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "main_window/kit/Retranslation.h"
#include "main_window/list/ActionBar.h"
#include "main_window/list/IntakePanel.h"
#include "main_window/list/ListHeader.h"
#include "main_window/list/ListTabNames.h"
#include "main_window/list/NameTablePanel.h"
#include "main_window/list/NamingRuleLine.h"
#include "main_window/list/ReviewBanner.h"
#include "main_window/list/UndoBar.h"
#include "names/ListSummaries.h"
#include "names/NameRows.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

ListWorkspace::ListWorkspace(WorkspaceStore& store, LanguageStore& language, QAction* select,
                             QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_content(new QWidget),
      m_header(new ListHeader(store, language, m_content)),
      m_ruleLine(new NamingRuleLine(store, m_content)),
      m_intake(new IntakePanel(store, m_content)),
      m_table(new NameTablePanel(store, m_content)),
      m_banner(new ReviewBanner(store, m_content)),
      m_actionBar(new ActionBar(store, select, m_content)),
      m_undoBar(new UndoBar(store, m_content)) {
    setObjectName(QString::fromLatin1(list_tab_names::listWorkspace));
    // With the banner and the undo bar shown, the seven rows need more than the smallest window
    // leaves them; they scroll then, rather than squeezing the table below its minimum or
    // pushing the status bar out of the window.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QString::fromLatin1(list_tab_names::listWorkspaceScroller));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    scroller->setWidget(m_content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_header);
    layout->addWidget(m_ruleLine);
    layout->addWidget(m_intake);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_banner);
    layout->addWidget(m_actionBar);
    layout->addWidget(m_undoBar);

    connect(&store, &WorkspaceStore::dbChanged, this, &ListWorkspace::refresh);
    connect(&store, &WorkspaceStore::selectedRowChanged, m_table, &NameTablePanel::showSelection);
    connect(&store, &WorkspaceStore::clearedNamesChanged, m_table, &NameTablePanel::showUndoClear);
    connect(&store, &WorkspaceStore::editorChanged, this, &ListWorkspace::refreshEditor);
    whenLanguageChanges(language, this, [this] { retranslate(); });
    refresh();
}

void ListWorkspace::refresh() {
    const std::optional<PhotoList> list = m_store.activeList();
    // The window replaces this view when another list opens; until then nothing to show.
    if (!list) {
        return;
    }
    // The rows are made once per refresh; every count comes from them.
    QList<NameRow> rows = nameRows(list->entries, list->rule.caseSensitive);
    const qsizetype reviews = reviewCount(rows);
    const bool hasRows = !rows.isEmpty();

    m_header->refresh();
    m_ruleLine->showRule(list->rule);
    m_intake->showReturnFormat(list->returnFormat);
    m_table->showList(*list, std::move(rows));
    m_banner->setVisible(ReviewBanner::isNeeded(*list, reviews));
    m_banner->showReviewCount(reviews);
    m_actionBar->showRows(hasRows);
    refreshEditor();
}

void ListWorkspace::refreshEditor() {
    m_actionBar->showEditor();
    m_undoBar->setVisible(m_store.canUndoMarks());
}

void ListWorkspace::retranslate() {
    m_ruleLine->retranslate();
    m_intake->retranslate();
    m_table->retranslate();
    m_banner->retranslate();
    m_actionBar->retranslate();
    m_undoBar->retranslate();
    // The summary is localised by its helper, so it is made again.
    refresh();
}

}  // namespace korvane
