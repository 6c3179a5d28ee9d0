#pragma once

#include <functional>
#include <optional>

#include <QTableView>
#include <QUuid>

namespace korvane {

class NameTableModel;

// The table of the open list's rows. Its highlight is the store's selected row: the user's own
// clicks and keys write what they leave highlighted (none included), and each refresh
// highlights the stored row again without writing.
class NameTableView : public QTableView {
    Q_OBJECT

public:
    explicit NameTableView(NameTableModel& model, QWidget* parent = nullptr);

    // Runs `reset` (one model reset) and keeps the scroll position through it.
    void resetKeepingScroll(const std::function<void()>& reset);
    // Highlights the row of that id, or nothing when no row has it; writes nothing back.
    void showSelection(const std::optional<QUuid>& rowID);

signals:
    // The user left this row highlighted, or none.
    void rowChosen(const std::optional<QUuid>& rowID);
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
