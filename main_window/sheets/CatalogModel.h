#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QUuid>

#include "main_window/sheets/CatalogSearch.h"

namespace korvane {

// The catalogue's table: the lists shown, one row each, in the order given.
class CatalogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { titleColumn, clientColumn, updatedColumn, countColumn, stateColumn, columnTotal };

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(QList<CatalogEntry> entries);
    const QList<CatalogEntry>& entries() const { return m_entries; }
    std::optional<int> rowOf(const QUuid& id) const;
    // Sets the headers and the state texts again in the interface language.
    void retranslate();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<CatalogEntry> m_entries;
};

}  // namespace korvane
