/*
 * Keeps one naming rule and the controls that show it in step. An edit by the user changes one
 * field of m_rule, redraws the controls through showRule() and then emits ruleChanged; setRule()
 * takes the same redraw without the signal. A change of language rewrites the texts and refills
 * the profile list, but leaves the rule alone.
 */
#include "main_window/settings/NamingRuleFields.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "main_window/kit/KitFonts.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/settings/GroupedForm.h"
#include "names/NamingFormats.h"
#include "records/Localization.h"

namespace korvane {

NamingRuleFields::NamingRuleFields(LanguageStore& language, QWidget* parent)
    : QWidget(parent),
      m_rows(new QFormLayout(this)),
      m_profileLabel(makeFormLabel(this)),
      m_profile(new QComboBox(this)),
      m_formatLabel(makeFormLabel(this)),
      m_format(new QLineEdit(this)),
      m_hint(makeTextLabel(TextStyle::caption, TextTone::secondary, true, this)),
      m_caseSensitive(new QCheckBox(this)),
      m_examplesHeading(makeTextLabel(TextStyle::caption, TextTone::secondary, false, this)),
      m_examples(makeTextLabel(TextStyle::body, TextTone::primary, false, this)),
      m_noExamples(makeTextLabel(TextStyle::callout, TextTone::secondary, true, this)) {
    setObjectName(QStringLiteral("namingRuleFields"));
    m_profile->setObjectName(QStringLiteral("namingProfile"));
    m_format->setObjectName(QStringLiteral("namingFormat"));
    m_caseSensitive->setObjectName(QStringLiteral("namingCaseSensitive"));
    m_examples->setObjectName(QStringLiteral("namingExamples"));
    m_noExamples->setObjectName(QStringLiteral("namingNoExamples"));

    // A format example, the same in every language.
    m_format->setPlaceholderText(QStringLiteral("PHOTO_####"));
    m_examples->setFont(monospacedBody());
    // The examples echo what was typed: plain text the user can select and copy.
    m_examples->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* examples = new QWidget(this);
    auto* examplesColumn = new QVBoxLayout(examples);
    examplesColumn->setContentsMargins(0, 4, 0, 0);
    examplesColumn->setSpacing(8);
    examplesColumn->addWidget(m_examplesHeading);
    examplesColumn->addWidget(m_examples);
    examplesColumn->addWidget(m_noExamples);

    // Sets margins of its own, so the zero margins have to come after it. The form around these
    // fields already brings the outer margins.
    styleFormRows(m_rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->addRow(m_profileLabel, m_profile);
    m_rows->addRow(m_formatLabel, m_format);
    m_rows->addRow(QString(), m_hint);
    m_rows->addRow(m_caseSensitive);
    m_rows->addRow(examples);

    // QComboBox sends activated only for a choice by the user, not for setCurrentIndex(). The
    // index counts in offeredNameProfiles(), the order in which retranslate() adds the entries.
    connect(m_profile, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < offeredNameProfiles().size()) {
            // Only the profile changes: typed formats stay for a later return to custom.
            m_rule.profile = offeredNameProfiles().at(index);
            userChanged();
        }
    });
    // Unlike textChanged, textEdited is not sent for setText(), so a rule shown by the owner is
    // not taken for typing.
    connect(m_format, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_rule.templates = text;
        userChanged();
    });
    connect(m_caseSensitive, &QCheckBox::clicked, this, [this](bool checked) {
        m_rule.caseSensitive = checked;
        userChanged();
    });

    // Fills the profile list first, so that showRule() has entries to select from.
    retranslate();
    showRule();
    whenLanguageChanges(language, this, [this] { retranslate(); });
}

void NamingRuleFields::setRule(const NamingRule& rule) {
    m_rule = rule;
    showRule();
}

QString NamingRuleFields::shownExamples() const {
    // Asks whether the label would show if this widget did, so the answer is right even before the
    // sheet is on screen. isVisible() would be false then.
    return m_examples->isVisibleTo(this) ? m_examples->text() : m_noExamples->text();
}

void NamingRuleFields::userChanged() {
    // Redraws before the signal, so a receiver that reads shownExamples() gets the examples of the
    // new rule.
    showRule();
    emit ruleChanged(m_rule);
}

void NamingRuleFields::showRule() {
    const QSignalBlocker blockProfile(m_profile);
    const QSignalBlocker blockFormat(m_format);
    const QSignalBlocker blockCase(m_caseSensitive);
    // A profile that is not offered gives index -1, which leaves the combo box with no entry
    // selected.
    m_profile->setCurrentIndex(static_cast<int>(offeredNameProfiles().indexOf(m_rule.profile)));
    // While the user types, the field already holds the same text and is left alone. Calling
    // setText() then would move the cursor to the end, for instance after a "#" typed in the
    // middle of "PHOTO_###".
    if (m_format->text() != m_rule.templates) {
        m_format->setText(m_rule.templates);
    }
    m_caseSensitive->setChecked(m_rule.caseSensitive);
    const bool custom = m_rule.profile == NameProfile::custom;
    // Hides the whole row, label included, so no gap or lone label stays behind for a built-in
    // profile.
    m_rows->setRowVisible(m_format, custom);
    m_rows->setRowVisible(m_hint, custom);
    showExamples();
}

void NamingRuleFields::showExamples() {
    const QStringList names = namingExamples(m_rule);
    m_examples->setText(names.join(QLatin1Char('\n')));
    // Exactly one of the two labels is shown: the names, or the note when the rule gives none.
    m_examples->setVisible(!names.isEmpty());
    m_noExamples->setVisible(names.isEmpty());
}

void NamingRuleFields::retranslate() {
    m_profileLabel->setText(localized("命名形式"));
    {
        const QSignalBlocker block(m_profile);
        m_profile->clear();
        for (NameProfile profile : offeredNameProfiles()) {
            m_profile->addItem(label(profile));
        }
        // clear() has dropped the selection, so it is set again from m_rule. The blocker above
        // keeps the combo box from announcing the steps in between.
        m_profile->setCurrentIndex(static_cast<int>(offeredNameProfiles().indexOf(m_rule.profile)));
    }
    m_formatLabel->setText(localized("形式"));
    m_hint->setText(localized("#は数字1桁、@は英数字1桁。複数の形式はカンマで区切ります。"));
    m_caseSensitive->setText(withoutMnemonic(localized("英字の大文字・小文字を区別する")));
    m_examplesHeading->setText(localized("ファイル名の表示例"));
    m_noExamples->setText(localized("形式を入力すると、ここに表示例が出ます。"));
}

}  // namespace korvane
