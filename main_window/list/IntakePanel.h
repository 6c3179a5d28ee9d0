#pragma once

#include <QLabel>
#include <QPushButton>

#include "main_window/kit/TintedPanel.h"
#include "records/ReturnFormat.h"

namespace korvane {

class WorkspaceStore;

// Where selects are added to the open list: three buttons, and the whole panel (buttons
// included) as the application's only drop target for files and folders.
class IntakePanel : public TintedPanel {
    Q_OBJECT

public:
    IntakePanel(WorkspaceStore& store, QWidget* parent = nullptr);

    void showReturnFormat(ReturnFormat format);
    void retranslate();

    // True while a drag with local files hovers over the panel.
    bool dropTarget() const { return m_dropTarget; }

    static QString dropHint(ReturnFormat format);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setDropTarget(bool dropTarget);
    void paintLooks();

    WorkspaceStore& m_store;
    ReturnFormat m_format = ReturnFormat::jpeg;
    bool m_dropTarget = false;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_hint;
    QLabel* m_lockSymbol;
    QLabel* m_localNote;
    QPushButton* m_folderButton;
    QPushButton* m_pasteButton;
    QPushButton* m_filesButton;
};

}  // namespace korvane
