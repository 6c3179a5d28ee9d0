#pragma once

#include <optional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"
#include "records/NameRow.h"

namespace korvane {

// Corrects the name of the row selected when the sheet was shown, for every entry merged into
// it, and says whether the name was compared with the source file.
class EditNameSheet : public SheetPanel {
    Q_OBJECT

public:
    explicit EditNameSheet(const SheetContext& context);

private:
    void save();
    void retranslate();

    WorkspaceStore& m_store;
    std::function<void()> m_dismiss;
    // The row the form was built for; none shows the heading and the cancel button alone.
    std::optional<NameRow> m_row;
    QLabel* m_heading;
    QLineEdit* m_nameField = nullptr;
    QLabel* m_note = nullptr;
    QCheckBox* m_confirmed = nullptr;
    QPushButton* m_cancelButton;
    QPushButton* m_saveButton = nullptr;
};

}  // namespace korvane
