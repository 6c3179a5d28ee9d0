/*
 * Holds the filtered lists as table rows and turns their fields into text, font, alignment and
 * colour on request. setEntries replaces all rows at once through a model reset, while retranslate
 * keeps the rows and announces that their texts changed. The translated state, count and header
 * texts are not stored, so a view that asks again gets them in the current language.
 */
#include "main_window/sheets/CatalogModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/ShownDate.h"
#include "records/Localization.h"

namespace korvane {

// A reset drops the indexes and the selection a view holds, so the caller has to select its row
// again afterwards.
void CatalogModel::setEntries(QList<CatalogEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

std::optional<int> CatalogModel::rowOf(const QUuid& id) const {
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).id == id) {
            return static_cast<int>(row);
        }
    }
    return std::nullopt;
}

void CatalogModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, columnTotal - 1);
    // With no rows the last index would be at row -1 and invalid, so the signal is sent for one
    // row or more.
    if (!m_entries.isEmpty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnTotal - 1));
    }
}

int CatalogModel::rowCount(const QModelIndex& parent) const {
    // The cells of a table have no children, so a valid parent yields zero rows.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int CatalogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnTotal;
}

QVariant CatalogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const CatalogEntry& entry = m_entries.at(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case titleColumn:
                    return entry.title;
                case clientColumn:
                    return entry.clientName;
                case updatedColumn:
                    return shownDateTime(entry.updatedAt);
                case countColumn:
                    return localized("{0}件", entry.photoCount);
                case stateColumn:
                    return entry.archived ? localized("保管済み") : localized("作業中");
                default:
                    return {};
            }
        case Qt::FontRole:
            if (column == titleColumn) {
                // Built from the application font with the weight alone changed.
                QFont font = QApplication::font();
                font.setWeight(QFont::Medium);
                return font;
            }
            return {};
        case Qt::TextAlignmentRole:
            // The counts line up at their last digit.
            if (column == countColumn) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        case Qt::ForegroundRole:
            if (column == clientColumn || column == updatedColumn || column == stateColumn) {
                return kitColor(ColorRole::secondaryText, QApplication::palette());
            }
            return {};
        default:
            return {};
    }
}

QVariant CatalogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // A new column needs a case here and in data, or its header and cells stay blank.
    switch (section) {
        case titleColumn:
            return localized("リスト名");
        case clientColumn:
            return localized("クライアント");
        case updatedColumn:
            return localized("更新日");
        case countColumn:
            return localized("写真数");
        case stateColumn:
            return localized("状態");
        default:
            return {};
    }
}

}  // namespace korvane
