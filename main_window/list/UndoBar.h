#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace korvane {

class WorkspaceStore;

// The row that undoes the star and colour marks of the last selection.
class UndoBar : public QWidget {
    Q_OBJECT

public:
    UndoBar(WorkspaceStore& store, QWidget* parent = nullptr);
    void retranslate();

private:
    QPushButton* m_undo;
    QLabel* m_note;
};

}  // namespace korvane
