#pragma once

#include <optional>

#include <QCheckBox>
#include <QLabel>

#include "main_window/settings/DraftSheet.h"
#include "records/NamingRule.h"

namespace korvane {

class NamingRuleFields;

// The sheet that sets the open list's naming rule and, on request, makes it the default rule
// for new lists without a client. It edits a draft loaded when shown and saves it through the
// store; a refusal stays in the sheet, in orange, with the draft as typed.
class NamingSettingsView : public DraftSheet {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 640;
    static constexpr int customFormHeight = 310;
    static constexpr int builtInFormHeight = 230;

    explicit NamingSettingsView(const SheetContext& context);

    const NamingRule& draft() const { return m_draft; }
    bool makesDefault() const { return m_makeDefault->isChecked(); }
    QWidget* form() const { return m_form; }

private:
    void load();
    void save();
    void showDraftSize();
    void retranslate();

    NamingRule m_draft;

    QLabel* m_title;
    QLabel* m_note;
    QWidget* m_form;
    NamingRuleFields* m_fields;
    QCheckBox* m_makeDefault;
    QLabel* m_defaultNote;
    QLabel* m_keptNote;
};

}  // namespace korvane
