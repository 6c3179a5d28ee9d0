#pragma once

#include <QLabel>
#include <QPushButton>

#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"

namespace korvane {

class DraftEditor;

// Adds names without a file: the pasted text of an e-mail, or names typed one per line. The text
// is the store's draft of the mode, so it survives closing the sheet until it has been added.
class TextImportSheet : public SheetPanel {
    Q_OBJECT

public:
    TextImportSheet(bool manual, const SheetContext& context);

private:
    QString draft() const;
    void setDraft(const QString& text);
    void pasteFromClipboard();
    void submit();
    void refreshPrimaryButton();
    void retranslate();

    WorkspaceStore& m_store;
    WindowServices m_services;
    std::function<void()> m_dismiss;
    bool m_manual;
    bool m_loading = false;
    QLabel* m_title;
    QLabel* m_caption;
    DraftEditor* m_editor;
    QPushButton* m_pasteButton = nullptr;
    QPushButton* m_cancelButton;
    QPushButton* m_primaryButton;
};

}  // namespace korvane
