#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "records/NamingRule.h"

namespace korvane {

class LanguageStore;

// The editor of one naming rule: the profile, the custom formats with their hint, the letter
// case, and live examples of the names the rule reads. It keeps the rule it shows and announces
// each change the user makes; its owner keeps the draft and decides when it is valid.
class NamingRuleFields : public QWidget {
    Q_OBJECT

public:
    explicit NamingRuleFields(LanguageStore& language, QWidget* parent = nullptr);

    // Shows the rule without announcing it. Owners hand in date or custom rules only.
    void setRule(const NamingRule& rule);
    const NamingRule& rule() const { return m_rule; }

    QComboBox* profilePicker() const { return m_profile; }
    QLineEdit* formatField() const { return m_format; }
    QCheckBox* caseSwitch() const { return m_caseSensitive; }
    // The examples as shown: the names, or the hint when there are none.
    QString shownExamples() const;

signals:
    void ruleChanged(const NamingRule& rule);

private:
    void retranslate();
    void showRule();
    void showExamples();
    void userChanged();

    NamingRule m_rule;
    QFormLayout* m_rows;
    QLabel* m_profileLabel;
    QComboBox* m_profile;
    QLabel* m_formatLabel;
    QLineEdit* m_format;
    QLabel* m_hint;
    QCheckBox* m_caseSensitive;
    QLabel* m_examplesHeading;
    QLabel* m_examples;
    QLabel* m_noExamples;
};

}  // namespace korvane
