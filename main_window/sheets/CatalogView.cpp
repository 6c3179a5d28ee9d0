/*
 * Lets the user search the stored lists, choose one, and open it or move it in or out of the
 * archive. Typing, a change of scope and the store's dbChanged all end in refill, which filters
 * m_entries into the model and then restores the highlight. The chosen list is kept as an id in
 * m_selected, apart from the table's own selection, so it outlives a refill that hides its row.
 * m_refilling marks selection changes made by the code, which takeSelectionFromTable must not read
 * as the user's choice.
 */
#include "main_window/sheets/CatalogView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "main_window/kit/KitIcons.h"
#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/sheets/SheetParts.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr QSize sheetSize(940, 570);
constexpr int scopeWidth = 160;

struct ColumnWidth {
    CatalogModel::Column column;
    int width;
};
// These columns take 450 pixels. The 940 wide sheet less two margins of 26 leaves 888, so about
// 438 remain for the title, less the frame and a scroll bar.
constexpr ColumnWidth fixedColumns[] = {{CatalogModel::clientColumn, 140},
                                        {CatalogModel::updatedColumn, 160},
                                        {CatalogModel::countColumn, 70},
                                        {CatalogModel::stateColumn, 80}};
constexpr int titleMinimumWidth = 230;

}  // namespace

CatalogView::CatalogView(const SheetContext& context)
    : m_store(context.store),
      m_heading(sheetHeading("catalogHeading", this)),
      m_closeButton(sheetButton("catalogCloseButton", this)),
      m_searchSymbol(new QLabel(this)),
      m_searchField(new QLineEdit(this)),
      m_scopeLabel(plainLabel("catalogScopeLabel", TextStyle::body, this)),
      m_scopePicker(new QComboBox(this)),
      m_model(new CatalogModel(this)),
      m_table(new QTableView(this)),
      m_orderCaption(plainLabel("catalogOrderCaption", TextStyle::caption, this)),
      m_archiveButton(sheetButton("catalogArchiveButton", this)),
      m_openButton(new NeutralPrimaryButton(QString(), this)) {
    setObjectName(QStringLiteral("sheet.catalog"));
    setFixedSize(sheetSize);
    connect(m_closeButton, &QPushButton::clicked, this, context.dismiss);

    m_searchSymbol->setObjectName(QStringLiteral("catalogSearchSymbol"));
    m_searchSymbol->setPixmap(
        kitPixmap(Symbol::magnifyingglass, 16, kitColor(ColorRole::secondaryText, palette())));
    m_searchField->setObjectName(QStringLiteral("catalogSearchField"));
    m_searchField->setClearButtonEnabled(true);
    connect(m_searchField, &QLineEdit::textEdited, this, [this] { refill(); });
    m_scopePicker->setObjectName(QStringLiteral("catalogScopePicker"));
    // scope() reads these data strings, while retranslate sets the visible texts by position, so
    // the order here and there must match.
    for (const char* value : {"active", "archived", "all"}) {
        m_scopePicker->addItem(QString(), QString::fromLatin1(value));
    }
    m_scopeLabel->setBuddy(m_scopePicker);
    connect(m_scopePicker, &QComboBox::activated, this, [this] { refill(); });
    auto* scopeBox = new QWidget(this);
    scopeBox->setFixedWidth(scopeWidth);
    auto* scopeLayout = new QHBoxLayout(scopeBox);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    scopeLayout->setSpacing(6);
    scopeLayout->addWidget(m_scopeLabel);
    scopeLayout->addWidget(m_scopePicker, 1);

    m_table->setObjectName(QStringLiteral("catalogTable"));
    m_table->setModel(m_model);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The minimum holds for every section, not for the title alone: 230 / 4 gives 57, below the
    // narrowest fixed column of 70, which a larger minimum would widen.
    m_table->horizontalHeader()->setMinimumSectionSize(titleMinimumWidth / 4);
    m_table->horizontalHeader()->setSectionResizeMode(CatalogModel::titleColumn,
                                                      QHeaderView::Stretch);
    for (const ColumnWidth& fixed : fixedColumns) {
        m_table->horizontalHeader()->setSectionResizeMode(fixed.column, QHeaderView::Fixed);
        m_table->setColumnWidth(fixed.column, fixed.width);
    }
    // setModel gives the table a new selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { takeSelectionFromTable(); });
    // A double click opens wherever it lands, empty space included, which the view's own
    // signal would miss.
    m_table->viewport()->installEventFilter(this);

    setForeground(m_orderCaption, ColorRole::secondaryText);
    m_openButton->setObjectName(QStringLiteral("catalogOpenButton"));
    connect(m_openButton, &QPushButton::clicked, this, [this] { openSelected(); });
    connect(m_archiveButton, &QPushButton::clicked, this, [this] { toggleArchived(); });

    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(m_heading);
    headingRow->addStretch(1);
    headingRow->addWidget(m_closeButton);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    searchRow->addWidget(m_searchSymbol);
    searchRow->addWidget(m_searchField, 1);
    searchRow->addWidget(scopeBox);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(8);
    bottomRow->addWidget(m_orderCaption);
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_archiveButton);
    bottomRow->addWidget(m_openButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 26, 26, 26);
    layout->setSpacing(18);
    layout->addLayout(headingRow);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottomRow);

    focusInOrder(
        {m_searchField, m_scopePicker, m_table, m_archiveButton, m_openButton, m_closeButton});
    setCancelButton(m_closeButton);
    setDefaultButton(m_openButton);

    // The active list starts out chosen. This is set before the first refill, which then
    // highlights it if the scope shows it.
    const std::optional<PhotoList> active = m_store.activeList();
    if (active) {
        m_selected = active->id;
    }
    connect(&m_store, &WorkspaceStore::dbChanged, this, [this] {
        reloadEntries();
        refill();
    });
    reloadEntries();
    retranslate();
    refill();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

// Reads the item's data, not its translated text; a value other than the two tested ones means
// active.
CatalogScope CatalogView::scope() const {
    const QString value = m_scopePicker->currentData().toString();
    if (value == QLatin1String("all")) {
        return CatalogScope::all;
    }
    if (value == QLatin1String("archived")) {
        return CatalogScope::archived;
    }
    return CatalogScope::active;
}

void CatalogView::reloadEntries() {
    m_entries = catalogEntries(m_store.db());
}

// The reset in setEntries loses the highlight, and showSelection sets it again from m_selected.
// Both run with m_refilling set. The buttons come last, because they depend on the new rows.
void CatalogView::refill() {
    m_refilling = true;
    m_model->setEntries(
        filteredCatalog(m_entries, catalogSearchWords(m_searchField->text()), scope()));
    showSelection();
    m_refilling = false;
    refreshButtons();
}

// Moves the current index along with the selection, so the arrow keys continue from the chosen
// row. When the filter hides the list, the highlight is cleared and m_selected stays as it is.
void CatalogView::showSelection() {
    const std::optional<int> row = m_selected ? m_model->rowOf(*m_selected) : std::nullopt;
    QItemSelectionModel* selection = m_table->selectionModel();
    if (row) {
        const QModelIndex index = m_model->index(*row, 0);
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_table->scrollTo(index);
    } else {
        selection->clearSelection();
    }
}

// Row numbers are positions in the model's entries(), the filtered and sorted list, not in
// m_entries.
void CatalogView::takeSelectionFromTable() {
    if (m_refilling) {
        return;
    }
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_selected.reset();
    } else {
        m_selected = m_model->entries().at(rows.first().row()).id;
    }
    refreshButtons();
}

void CatalogView::openSelected() {
    if (m_selected) {
        m_store.openList(*m_selected);
    }
}

void CatalogView::toggleArchived() {
    const std::optional<PhotoList> list = selectedStoredList();
    if (!list) {
        return;
    }
    const QUuid id = list->id;
    // The selection goes whatever the store answers, also after a refusal.
    m_selected.reset();
    // m_selected is already empty here, so a dbChanged sent during the call refills the table
    // without highlighting the list again. list is a copy, so its archived value is still the
    // state before the change.
    m_store.setArchived(id, !list->archived);
    // If no refill took place the row is still highlighted, so it is cleared by hand, with the
    // flag keeping takeSelectionFromTable out.
    m_refilling = true;
    m_table->selectionModel()->clearSelection();
    m_refilling = false;
    refreshButtons();
}

// Looks in the store and not in m_entries, and returns a copy. nullopt means that nothing is
// chosen or that the store no longer has the list.
std::optional<PhotoList> CatalogView::selectedStoredList() const {
    if (!m_selected) {
        return std::nullopt;
    }
    for (const PhotoList& list : m_store.db().lists) {
        if (list.id == *m_selected) {
            return list;
        }
    }
    return std::nullopt;
}

// The buttons follow different rules: archiving needs the list to be in the store, opening needs
// its row to be in the table. If a search hides the chosen list, the archive button stays and the
// open button is disabled.
void CatalogView::refreshButtons() {
    const std::optional<PhotoList> stored = selectedStoredList();
    m_archiveButton->setVisible(stored.has_value());
    if (stored) {
        m_archiveButton->setText(
            withoutMnemonic(stored->archived ? localized("保管から戻す") : localized("保管する")));
    }
    m_openButton->setEnabled(m_selected && m_model->rowOf(*m_selected).has_value());
}

bool CatalogView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table->viewport()) {
        // A plain press before the double click has already chosen the row under it; on empty
        // space m_selected still holds the earlier choice. With nothing chosen, the event is
        // consumed and nothing opens.
        if (event->type() == QEvent::MouseButtonDblClick) {
            openSelected();
            return true;
        }
        // A click below the rows would clear the table's selection; the chosen list stays.
        if (event->type() == QEvent::MouseButtonPress &&
            !m_table->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) {
            return true;
        }
    }
    return SheetPanel::eventFilter(watched, event);
}

// The rows are not filtered again, so the choice stays. refreshButtons sets the archive button's
// text, which depends on the chosen list.
void CatalogView::retranslate() {
    m_heading->setText(localized("リストを開く"));
    m_closeButton->setText(withoutMnemonic(localized("閉じる")));
    m_searchField->setPlaceholderText(localized("リスト名・クライアントで検索"));
    m_scopeLabel->setText(localized("表示"));
    m_scopePicker->setItemText(0, localized("作業中"));
    m_scopePicker->setItemText(1, localized("保管済み"));
    m_scopePicker->setItemText(2, localized("すべて"));
    m_orderCaption->setText(localized("最近開いた・編集した順"));
    m_openButton->setText(withoutMnemonic(localized("このリストを開く")));
    m_model->retranslate();
    refreshButtons();
}

}  // namespace korvane
