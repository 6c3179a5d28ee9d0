#pragma once

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "editors/CapturePlan.h"
#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"

namespace korvane {

class PlanCard;

// The plan waiting for confirmation: what was found for every name, a choice among the photos
// where a name has several, and the button that sends the choices. The sheet works on its own
// copy of the plan, which no store signal reloads, so the choices survive a failed run and a
// change of language. Cards are made as they scroll into view, so a long plan opens at once.
class CapturePlanView : public SheetPanel {
    Q_OBJECT

public:
    CapturePlanView(const CapturePlan& plan, const SheetContext& context);

    const CapturePlan& plan() const { return m_plan; }
    // How many cards exist so far, for tests.
    int builtCardCount() const { return static_cast<int>(m_cards.size()); }
    // Builds the cards up to the match at `index`, as scrolling there would.
    void buildCardsThrough(qsizetype index);

private:
    void chooseCandidate(qsizetype matchIndex, const std::optional<QString>& candidateID);
    void confirm();
    void buildCardsInView();
    void refreshSummary();
    void refreshSelectButton();
    void refreshMarkingText();
    void retranslate();

    WorkspaceStore& m_store;
    CapturePlan m_plan;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_summary;
    QScrollArea* m_scroll;
    QWidget* m_cardColumn;
    QVBoxLayout* m_cardLayout;
    QLabel* m_markingText;
    QPushButton* m_backButton;
    QPushButton* m_selectButton;
    QList<PlanCard*> m_cards;
    QWidget* m_lastPicker = nullptr;
};

}  // namespace korvane
