/*
 * Declares one form for both tasks; the mode is fixed at construction and decides which widgets
 * exist and which path save() takes.
 */
#pragma once

#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>

#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"

namespace korvane {

// Names a new list, with an optional client, or renames the open list.
class ListTitleSheet : public SheetPanel {
    Q_OBJECT

public:
    ListTitleSheet(bool newList, const SheetContext& context);

private:
    void prefill();
    void refillClients();
    void save();
    void refreshSaveButton();
    void retranslate();

    WorkspaceStore& m_store;
    std::function<void()> m_dismiss;
    bool m_newList;
    // Kept as an id because picker indexes change with each refill; empty means no client.
    std::optional<QUuid> m_clientID;
    QLabel* m_heading;
    QLineEdit* m_titleField;
    // This label, the picker and the caption stay null when renaming.
    QLabel* m_clientLabel = nullptr;
    QComboBox* m_clientPicker = nullptr;
    QLabel* m_clientCaption = nullptr;
    QPushButton* m_cancelButton;
    QPushButton* m_saveButton;
};

}  // namespace korvane
