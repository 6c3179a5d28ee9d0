#pragma once

#include <functional>
#include <optional>

#include <QTableView>
#include <QUuid>

namespace korvane {

class NameTableModel;

// The table of the open list's rows. Its selection is kept by the row's id in the store: only
// the user's own clicks and keys write it, and each refresh selects it again without writing.
class NameTableView : public QTableView {
    Q_OBJECT

public:
    explicit NameTableView(NameTableModel& model, QWidget* parent = nullptr);

    // Runs `reset` (one model reset) and keeps the scroll position through it.
    void resetKeepingScroll(const std::function<void()>& reset);
    // Highlights the row of that id, or nothing when no row has it; writes nothing back.
    void showSelection(const std::optional<QUuid>& rowID);

signals:
    // The user chose a row.
    void rowChosen(const QUuid& rowID);
    // A double click anywhere on the rows or the empty space below them.
    void doubleClickedAnywhere();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void selectionDidChange();
    void keepColumnWithinWidths(int column, int oldWidth, int newWidth);

    NameTableModel& m_model;
    bool m_restoring = false;
};

}  // namespace korvane
