#pragma once

#include <functional>
#include <optional>

#include <QLabel>
#include <QPushButton>

#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"

namespace korvane {

class NeutralPrimaryButton;

// A sheet that edits a draft of settings and saves it through one store call: its refusal in
// orange above "キャンセル" (Escape) and "保存する" (Return), and the one way a save ends.
class DraftSheet : public SheetPanel {
    Q_OBJECT

public:
    std::optional<QString> validationMessage() const { return m_validationMessage; }

protected:
    explicit DraftSheet(const SheetContext& context);

    // The message label and the row of the two buttons, for the sheet's own layout.
    QLabel* messageLabel() const { return m_message; }
    QLayout* makeButtonRow();
    void retranslateButtons();

    // Checks the draft (a throw shows its message), then hands it to the store: true closes
    // the sheet; false shows the store's error, unless the store refused without one.
    void save(const std::function<void()>& check, const std::function<bool()>& store,
              const std::function<bool()>& refusedSilently);

    SheetContext m_context;

private:
    void showValidationMessage();

    std::optional<QString> m_validationMessage;
    QLabel* m_message;
    QPushButton* m_cancelButton;
    NeutralPrimaryButton* m_saveButton;
};

}  // namespace korvane
