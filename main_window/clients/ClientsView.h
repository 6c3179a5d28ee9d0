#pragma once

#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>
#include <QWidget>

#include "main_window/sheets/WindowServices.h"
#include "records/Client.h"

namespace korvane {

class LanguageStore;
class NamingRuleFields;
class NeutralPrimaryButton;
class WorkspaceStore;

// The clients tab: the stored clients on the left, and on the right a draft of one client (its
// name, how it returns selects and its naming rule) that is saved, deleted or brought back
// through the store. Made anew each time the tab is shown, with the first client selected.
class ClientsView : public QWidget {
    Q_OBJECT

public:
    ClientsView(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                QWidget* parent = nullptr);

    static QString returnFormatLabel(ReturnFormat format);

    std::optional<QUuid> selectedClientID() const { return m_selected; }
    const Client& draft() const { return m_draft; }

private:
    static Client newClientDraft();

    void fillList();
    void lightSelection();
    void userSelected();
    void select(const std::optional<QUuid>& clientID);
    void loadSelection();
    void addClient();
    void saveDraft();
    void requestDelete();
    void undoDelete();
    void showDraft();
    void refreshButtons();
    void retranslate();

    WorkspaceStore& m_store;
    WindowServices m_services;
    std::optional<QUuid> m_selected;
    Client m_draft;

    QLabel* m_listTitle;
    QToolButton* m_addButton;
    QListWidget* m_list;
    QPushButton* m_deleteButton;
    QPushButton* m_undoButton;
    QLabel* m_heading;
    QLabel* m_nameLabel;
    QLineEdit* m_nameField;
    QLabel* m_returnFormatLabel;
    QComboBox* m_returnFormat;
    NamingRuleFields* m_ruleFields;
    QLabel* m_note;
    NeutralPrimaryButton* m_saveButton;
};

}  // namespace korvane
