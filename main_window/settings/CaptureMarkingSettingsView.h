#pragma once

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "editors/CaptureMarkingSettings.h"
#include "main_window/settings/DraftSheet.h"

namespace korvane {

// The sheet of the stars and colour tag set after a selection in the chosen editor. It edits a
// draft loaded when shown; the draft stays whole while the automatic block is hidden and is
// saved whole. A change of editor while it is open changes the colours offered, not the draft.
class CaptureMarkingSettingsView : public DraftSheet {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 600;

    explicit CaptureMarkingSettingsView(const SheetContext& context);

    const CaptureMarkingSettings& draft() const { return m_draft; }

private:
    void load();
    void save();
    void fillColors();
    void showDraft();
    void showEditor();
    void retranslate();

    CaptureMarkingSettings m_draft = CaptureMarkingSettings::whenNoneStored();

    QLabel* m_title;
    QLabel* m_intro;
    QLabel* m_modeLabel;
    QRadioButton* m_manual;
    QRadioButton* m_automatic;
    QWidget* m_automaticBlock;
    QLabel* m_ratingLabel;
    QComboBox* m_rating;
    QLabel* m_colorLabel;
    QComboBox* m_color;
    QCheckBox* m_preserveExisting;
    QLabel* m_preserveCaption;
    QLabel* m_note;
};

}  // namespace korvane
