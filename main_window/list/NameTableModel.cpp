/*
 * Serves the name table's cells from data that showRows() prepares once per refresh: the rows, an
 * index from id to row, the source labels and an optional index of RAW names. data() then picks by
 * role and column, and makes the source and check texts on demand from those lookups. All of it is
 * replaced together inside one model reset, so a view cannot see new rows with old labels.
 */
#include "main_window/list/NameTableModel.h"

#include <QGuiApplication>
#include <QPalette>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/PaintedRowDelegate.h"
#include "records/Localization.h"

namespace korvane {

// The two fonts are made once here, because data() hands them out for each cell that is drawn.
NameTableModel::NameTableModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_nameFont(monospacedBody()),
      m_checkFont(kitFont(TextStyle::caption)) {}

void NameTableModel::showRows(const PhotoList& list, QList<NameRow> rows) {
    // Everything up to endResetModel() belongs to the reset. Views drop their indexes and
    // selection with it, so the caller has to restore the selection afterwards.
    beginResetModel();
    m_rows = std::move(rows);
    m_rowByID.clear();
    m_rowByID.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        // Holds positions in `m_rows`, so it is valid only for this set of rows and is rebuilt
        // with it.
        m_rowByID.insert(m_rows.at(row).id, row);
    }
    m_labels.clear();
    // The first source of an id names it, as the cell's rule asks.
    for (const SelectionSource& source : list.sources) {
        m_labels.insert(source.id, source.label);
    }
    // Emptied first, so that a list without a reference does not keep the RAW labels of the one
    // shown before.
    m_rawIndex.reset();
    if (list.reference) {
        m_rawIndex.emplace(*list.reference, list.rule.caseSensitive);
    }
    endResetModel();
}

std::optional<int> NameTableModel::rowOfID(const QUuid& id) const {
    const auto found = m_rowByID.constFind(id);
    if (found == m_rowByID.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

QString NameTableModel::sourceText(int row) const {
    QStringList labels;
    // `row` must be a valid position. An id without a label is skipped: with ids A, B and C and
    // labels for A and C only, the text names A and C.
    for (const QUuid& sourceID : m_rows.at(row).sourceIDs) {
        const auto found = m_labels.constFind(sourceID);
        if (found != m_labels.constEnd()) {
            labels.append(*found);
        }
    }
    return labels.join(localized("、"));
}

QString NameTableModel::checkText(int row) const {
    const NameRow& shown = m_rows.at(row);
    // The caution takes the cell even when a RAW label exists, so that label shows only after the
    // review is done.
    if (shown.needsReview) {
        return localized("読み取り注意");
    }
    return m_rawIndex ? m_rawIndex->label(shown.name) : QString();
}

int NameTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int NameTableModel::columnCount(const QModelIndex& parent) const {
    // `columnTotal` stands last in the enum and so equals the number of columns before it, 3. A
    // new column must go in front of it.
    return parent.isValid() ? 0 : Column::columnTotal;
}

QVariant NameTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const NameRow& shown = m_rows.at(index.row());
    const QPalette palette = QGuiApplication::palette();
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case nameColumn:
                    return shown.name;
                case sourceColumn:
                    return sourceText(index.row());
                case checkColumn:
                    return checkText(index.row());
                default:
                    return {};
            }
        case Qt::DecorationRole:
            if (index.column() == checkColumn && shown.needsReview) {
                return kitIcon(Symbol::exclamationmarkCircle, kitColor(ColorRole::orange, palette));
            }
            return {};
        case PaintedRowDelegate::toneRole:
            // The order matters: the check column is also "not the name column", so the orange
            // case has to be tested before the secondary one.
            if (index.column() == checkColumn && shown.needsReview) {
                return static_cast<int>(TextTone::orange);
            }
            if (index.column() != nameColumn) {
                return static_cast<int>(TextTone::secondary);
            }
            return {};
        case Qt::FontRole:
            if (index.column() == nameColumn) {
                return m_nameFont;
            }
            if (index.column() == checkColumn) {
                return m_checkFont;
            }
            return {};
        // Answered for any column, so a view can get the row's id from whichever cell was hit.
        case rowIDRole:
            return shown.id;
        default:
            return {};
    }
}

QVariant NameTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case nameColumn:
            return localized("名前");
        case sourceColumn:
            return localized("取り込み元");
        case checkColumn:
            return localized("確認");
        default:
            return {};
    }
}

Qt::ItemFlags NameTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Without ItemIsEditable no cell opens an editor; names are changed through the store's edit
    // sheet.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace korvane
