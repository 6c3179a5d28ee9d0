#pragma once

#include <functional>
#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "editors/CaptureMatch.h"

namespace korvane {

// One name of a plan: the name, what was found for it, and for a name on several photos the
// picker of its visible candidates. The card shows the match it is given; the choice itself is
// handed to `choose`, which owns the plan.
class PlanCard : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(const std::optional<QString>& candidateID)>;

    PlanCard(const CaptureMatch& match, Choose choose, QWidget* parent = nullptr);

    // Shows the match again after a choice or a change of language, keeping the choice.
    void showMatch(const CaptureMatch& match);
    QComboBox* picker() const { return m_picker; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fillPicker(const CaptureMatch& match);

    QLabel* m_name;
    QLabel* m_caption;
    QLabel* m_pickerLabel = nullptr;
    QComboBox* m_picker = nullptr;
    Choose m_choose;
};

}  // namespace korvane
