/*
 * Joins the table, its summary line, its toolbar and its context menu, and keeps them in step with
 * the store. showList() takes the rows made by the caller, counts them, hands them to the model
 * and then refreshes the selection and undo state. User input goes the other way: the table
 * reports the chosen row to the store, and the edit and exclude commands act on the store's
 * selection, not on the table's. The row must therefore reach the store before a command runs.
 */
#include "main_window/list/NameTablePanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/Divider.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/LinkButton.h"
#include "main_window/kit/PlainText.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/list/ListTabNames.h"
#include "main_window/list/ListToolbar.h"
#include "main_window/list/NameTableModel.h"
#include "main_window/list/NameTableView.h"
#include "names/ListSummaries.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

NameTablePanel::NameTablePanel(WorkspaceStore& store, QWidget* parent)
    : TintedPanel(parent),
      m_store(store),
      m_model(new NameTableModel(this)),
      m_title(makePlainLabel(list_tab_names::tableTitle, this)),
      m_rowCount(makePlainLabel(list_tab_names::rowCount, this)),
      m_duplicateCount(makePlainLabel(list_tab_names::duplicateCount, this)),
      m_sourcesButton(new LinkButton(this)),
      m_table(new NameTableView(*m_model, this)),
      m_toolbar(new ListToolbar(store, this)),
      m_menu(new QMenu(this)) {
    setObjectName(QString::fromLatin1(list_tab_names::nameTablePanel));
    setRadius(10);
    setFill(kitColor(ColorRole::controlBackground, palette()));
    setBorder(kitColor(ColorRole::separator, palette()));

    m_title->setFont(kitFont(TextStyle::headline, font()));
    QFont digits = font();
    digits.setStyleHint(QFont::Monospace);
    // The style hint alone only guides Qt's choice of a substitute; the family name asks for a
    // monospaced font directly, so digits keep their width as the count changes.
    digits.setFamilies({QStringLiteral("monospace")});
    m_rowCount->setFont(digits);
    m_duplicateCount->setFont(kitFont(TextStyle::caption, font()));
    const QColor secondary = kitColor(ColorRole::secondaryText, palette());
    setTextColor(m_rowCount, secondary);
    setTextColor(m_duplicateCount, secondary);
    m_sourcesButton->setObjectName(QString::fromLatin1(list_tab_names::sourcesButton));
    QFont plainLink = m_sourcesButton->font();
    plainLink.setUnderline(false);
    m_sourcesButton->setFont(plainLink);
    connect(m_sourcesButton, &QPushButton::clicked, &store,
            [&store] { store.setSheet(AppSheet::sources); });

    auto* summary = new QWidget(this);
    summary->setFixedHeight(42);
    auto* summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(14, 0, 14, 0);
    summaryLayout->addWidget(m_title);
    summaryLayout->addWidget(m_rowCount);
    summaryLayout->addWidget(m_duplicateCount);
    summaryLayout->addStretch(1);
    summaryLayout->addWidget(m_sourcesButton);

    m_menu->setObjectName(QString::fromLatin1(list_tab_names::tableMenu));
    m_editAction = m_menu->addAction(QString());
    m_editAction->setObjectName(QString::fromLatin1(list_tab_names::tableMenuEdit));
    m_excludeAction = m_menu->addAction(QString());
    m_excludeAction->setObjectName(QString::fromLatin1(list_tab_names::tableMenuExclude));
    connect(m_editAction, &QAction::triggered, &store, [&store] { store.present(AppSheet::edit); });
    connect(m_excludeAction, &QAction::triggered, &store, [&store] { store.excludeSelectedRow(); });

    connect(m_table, &NameTableView::rowChosen, &store,
            [&store](const std::optional<QUuid>& row) { store.setSelectedRow(row); });
    connect(m_table, &NameTableView::doubleClickedAnywhere, this, [this] {
        // The double click may land below the rows, so the sheet opens only if the store has a
        // selected row.
        if (m_store.selectedNameRow()) {
            m_store.present(AppSheet::edit);
        }
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, &NameTablePanel::openContextMenu);

    auto* layout = new QVBoxLayout(this);
    // The border is drawn inside the panel; the children keep clear of it.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(summary);
    layout->addWidget(new Divider(this));
    // The stretch of 1 gives spare height to the table, while the summary and the toolbar keep
    // their fixed 42 and 44 pixels.
    layout->addWidget(m_table, 1);
    layout->addWidget(new Divider(this));
    layout->addWidget(m_toolbar);
    retranslate();
}

void NameTablePanel::showList(const PhotoList& list, QList<NameRow> rows) {
    // Both counts are taken before the rows are moved into the model, since `rows` must not be
    // read after that.
    const qsizetype duplicates = duplicateCount(list, rows);
    const qsizetype shownRows = rows.size();
    m_table->resetKeepingScroll([&] { m_model->showRows(list, std::move(rows)); });
    // The model reset has cleared the table's selection, so the store's row is selected again.
    m_table->showSelection(m_store.selectedRow());
    showCounts(shownRows, duplicates, list.sources.size());
    m_toolbar->showList(list, shownRows > 0);
    showSelection();
    showUndoClear();
}

void NameTablePanel::showCounts(qsizetype rows, qsizetype duplicates, qsizetype sources) {
    // The three numbers are kept so that retranslate() can write the same counts in another
    // language without the list.
    m_rows = rows;
    m_duplicates = duplicates;
    m_sources = sources;
    m_rowCount->setText(localized("{0}件", rows));
    m_duplicateCount->setText(localized("重複 {0}件を整理", duplicates));
    // With 12 rows, 3 duplicates and 2 sources all three texts show; with 0 duplicates the middle
    // one is hidden.
    m_duplicateCount->setVisible(duplicates >= 1);
    m_sourcesButton->setText(localized("取り込んだファイル（{0}）", sources));
    // Tells the layout that the size hint has changed, for instance when the source count goes
    // from 9 to 10.
    m_sourcesButton->updateGeometry();
}

bool NameTablePanel::selectedRowShown() const {
    const std::optional<QUuid> selected = m_store.selectedRow();
    // The store may hold an id that is not among the rows shown. That counts as no selection here,
    // which keeps edit and exclude disabled in the toolbar and the menu.
    return selected && m_model->rowOfID(*selected).has_value();
}

void NameTablePanel::showSelection() {
    // The table and the toolbar are updated together, so the buttons always match the row that is
    // highlighted.
    m_table->showSelection(m_store.selectedRow());
    m_toolbar->showSelection(selectedRowShown());
}

void NameTablePanel::showUndoClear() {
    m_toolbar->showUndoClear(m_store.canUndoClear());
}

void NameTablePanel::openContextMenu(const QPoint& position) {
    // A right press on a row has selected it already, as Qt does; below the rows it has not.
    const bool rowSelected = selectedRowShown();
    // Set just before each opening, since the selection may have changed since the last one. The
    // menu still opens without a row, with both entries disabled.
    m_editAction->setEnabled(rowSelected);
    m_excludeAction->setEnabled(rowSelected);
    // The position is relative to the table's viewport, not to the panel. popup() returns at once,
    // and the actions reach the store through their own connections.
    m_menu->popup(m_table->viewport()->mapToGlobal(position));
}

void NameTablePanel::retranslate() {
    m_title->setText(localized("ファイル名"));
    m_editAction->setText(withoutMnemonic(localized("名前を修正")));
    m_excludeAction->setText(withoutMnemonic(localized("一覧から外す")));
    // Repeats the last counts, because their texts are localized as well.
    showCounts(m_rows, m_duplicates, m_sources);
    m_toolbar->retranslate();
    // The column titles and the localised cells are made again by the refresh that follows.
}

}  // namespace korvane
