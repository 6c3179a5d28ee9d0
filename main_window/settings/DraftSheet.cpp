/*
 * Runs the common course of a sheet that edits a draft: check, store, then close or show the
 * refusal. A subclass lays out the message label and the button row itself, calls
 * retranslateButtons() for the texts, and passes its own steps to save(). The label follows
 * m_validationMessage through showValidationMessage(), which has to run after each change of that
 * value.
 */
#include "main_window/settings/DraftSheet.h"

#include <QHBoxLayout>

#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/settings/GroupedForm.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

DraftSheet::DraftSheet(const SheetContext& context)
    : m_context(context),
      m_message(makeTextLabel(TextStyle::callout, TextTone::orange, true, this)),
      m_cancelButton(new QPushButton(this)),
      m_saveButton(new NeutralPrimaryButton(QString(), this)) {
    m_message->setObjectName(QStringLiteral("validationMessage"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_context.dismiss(); });
    setCancelButton(m_cancelButton);
    setDefaultButton(m_saveButton);
    showValidationMessage();
}

// The returned layout has no parent yet; the caller adds it to its own layout, which then owns it.
// The buttons belong to the sheet already.
QLayout* DraftSheet::makeButtonRow() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);
    return buttons;
}

void DraftSheet::retranslateButtons() {
    m_cancelButton->setText(withoutMnemonic(localized("キャンセル")));
    m_saveButton->setText(withoutMnemonic(localized("保存する")));
}

void DraftSheet::save(const std::function<void()>& check, const std::function<bool()>& store,
                      const std::function<bool()>& refusedSilently) {
    try {
        // A refused draft never reaches store(). AppFailure alone is caught here; another
        // exception passes on to the caller.
        check();
    } catch (const AppFailure& failure) {
        m_validationMessage = failure.message();
        showValidationMessage();
        return;
    }
    if (store()) {
        m_context.dismiss();
        return;
    }
    // Clears the message of an earlier failed attempt, which would otherwise stay on show beside a
    // refusal it doesn't explain.
    if (refusedSilently()) {
        m_validationMessage.reset();
    } else {
        m_validationMessage = m_context.store.error().value_or(QString());
    }
    showValidationMessage();
}

void DraftSheet::showValidationMessage() {
    m_message->setText(m_validationMessage.value_or(QString()));
    m_message->setVisible(m_validationMessage.has_value());
}

}  // namespace korvane
