#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QList>
#include <QUuid>

#include "names/NamingFormats.h"
#include "records/NameRow.h"
#include "records/PhotoList.h"

namespace korvane {

// The rows of the open list for the name table: one per distinct name, with where it was read
// and whether it needs a look. Cells are made when drawn, from what one refresh prepared.
class NameTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { nameColumn, sourceColumn, checkColumn, columnTotal };
    static constexpr int rowIDRole = Qt::UserRole + 1;

    explicit NameTableModel(QObject* parent = nullptr);

    // One model reset: the rows made once by the caller, the list's source labels and one
    // index of its RAW listing.
    void showRows(const PhotoList& list, QList<NameRow> rows);

    const QList<NameRow>& rows() const { return m_rows; }
    // The row of that id, or none.
    std::optional<int> rowOfID(const QUuid& id) const;

    QString sourceText(int row) const;
    // The check cell's text: the review caution, else the RAW label, else nothing.
    QString checkText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<NameRow> m_rows;
    QHash<QUuid, int> m_rowByID;
    QHash<QUuid, QString> m_labels;
    std::optional<RawNameIndex> m_rawIndex;
    QFont m_nameFont;
    QFont m_checkFont;
};

}  // namespace korvane
