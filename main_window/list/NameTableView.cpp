#include "main_window/list/NameTableView.h"

#include <algorithm>

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "main_window/list/ListTabNames.h"
#include "main_window/list/NameTableModel.h"

namespace korvane {

namespace {

struct ColumnWidths {
    int minimum;
    int ideal;
    int maximum;
};

constexpr ColumnWidths nameWidths{200, 340, 0};
constexpr ColumnWidths sourceWidths{110, 180, 200};
constexpr ColumnWidths checkWidths{100, 140, 160};
constexpr int fixedRowHeight = 24;

ColumnWidths widthsOf(int column) {
    switch (column) {
        case NameTableModel::sourceColumn:
            return sourceWidths;
        case NameTableModel::checkColumn:
            return checkWidths;
        default:
            return nameWidths;
    }
}

// The model gives some columns a colour of their own, which would stay dark while the table
// is disabled (busy) and stand out from the greyed names; a disabled row takes the disabled
// text colour throughout.
class TableCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Enabled) && option->widget) {
            option->palette.setBrush(QPalette::Text, option->widget->palette().brush(
                                                         QPalette::Disabled, QPalette::Text));
        }
    }
};

// Names are cut in the middle, so their beginning and end (the numbers) stay visible.
class MiddleElidingDelegate : public TableCellDelegate {
public:
    using TableCellDelegate::TableCellDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        TableCellDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideMiddle;
    }
};

}  // namespace

NameTableView::NameTableView(NameTableModel& model, QWidget* parent)
    : QTableView(parent), m_model(model) {
    setObjectName(QString::fromLatin1(list_tab_names::nameTable));
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new TableCellDelegate(this));
    setItemDelegateForColumn(NameTableModel::nameColumn, new MiddleElidingDelegate(this));
    setMinimumHeight(170);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The stretching name column keeps at least its minimum beside the widest other columns.
    setMinimumWidth(nameWidths.minimum + sourceWidths.maximum + checkWidths.maximum);

    // Rows of one fixed height, and no column measured against its contents: a long list
    // would otherwise be measured row by row at each refresh.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fixedRowHeight);
    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(checkWidths.minimum);
    header->setSectionResizeMode(NameTableModel::nameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(NameTableModel::sourceColumn, QHeaderView::Interactive);
    header->setSectionResizeMode(NameTableModel::checkColumn, QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->resizeSection(NameTableModel::sourceColumn, sourceWidths.ideal);
    header->resizeSection(NameTableModel::checkColumn, checkWidths.ideal);
    connect(header, &QHeaderView::sectionResized, this, &NameTableView::keepColumnWithinWidths);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &NameTableView::selectionDidChange);
}

void NameTableView::keepColumnWithinWidths(int column, int, int newWidth) {
    if (column == NameTableModel::nameColumn) {
        return;
    }
    const ColumnWidths widths = widthsOf(column);
    const int kept = std::clamp(newWidth, widths.minimum, widths.maximum);
    if (kept != newWidth) {
        horizontalHeader()->resizeSection(column, kept);
    }
}

void NameTableView::resetKeepingScroll(const std::function<void()>& reset) {
    const int scrolled = verticalScrollBar()->value();
    m_restoring = true;
    reset();
    // The range is set by the delayed layout; without it the old position would be clamped.
    executeDelayedItemsLayout();
    m_restoring = false;
    verticalScrollBar()->setValue(scrolled);
}

void NameTableView::showSelection(const std::optional<QUuid>& rowID) {
    const int scrolled = verticalScrollBar()->value();
    m_restoring = true;
    const std::optional<int> row = rowID ? m_model.rowOfID(*rowID) : std::nullopt;
    if (row) {
        const QModelIndex index = m_model.index(*row, 0);
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_restoring = false;
    // Selecting again is no reason to scroll: the photographer stays where they were.
    verticalScrollBar()->setValue(scrolled);
}

void NameTableView::selectionDidChange() {
    if (m_restoring) {
        return;
    }
    const QModelIndexList chosen = selectionModel()->selectedRows();
    // A Ctrl+click on the lit row (or Ctrl+Space) leaves nothing lit; the store then holds
    // none, so nothing acts on a row the photographer no longer sees chosen.
    emit rowChosen(chosen.isEmpty() ? std::nullopt
                                    : std::optional<QUuid>(
                                          chosen.first().data(NameTableModel::rowIDRole).toUuid()));
}

void NameTableView::mousePressEvent(QMouseEvent* event) {
    // Qt clears the selection on a press below the rows; here the selection stays, so that a
    // double click there still opens the chosen row's correction.
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void NameTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Caught here, on the viewport: `doubleClicked(QModelIndex)` misses the empty space.
    if (event->button() == Qt::LeftButton) {
        emit doubleClickedAnywhere();
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace korvane
