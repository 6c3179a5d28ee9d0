/*
 * Builds the form for correcting one name around a copy of the row that was selected when the
 * sheet was made, and hands the edited name and the check box's state to the store. A later change
 * of selection does not alter which row is corrected. The constructor creates the widgets,
 * retranslate() gives them their texts then and after each change of language, and save() closes
 * the sheet once the store has accepted the name.
 */
#include "main_window/sheets/EditNameSheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/sheets/SheetParts.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int sheetWidth = 520;

}  // namespace

EditNameSheet::EditNameSheet(const SheetContext& context)
    : m_store(context.store),
      m_dismiss(context.dismiss),
      m_row(context.store.selectedNameRow()),
      m_heading(sheetHeading("editNameHeading", this)),
      m_cancelButton(sheetButton("editNameCancelButton", this)) {
    setObjectName(QStringLiteral("sheet.edit"));
    setFixedWidth(sheetWidth);
    connect(m_cancelButton, &QPushButton::clicked, this, context.dismiss);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addWidget(m_heading);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    // These four widgets are created together or not at all, so a set m_row also means that their
    // pointers are not null; save() and retranslate() rely on that.
    if (m_row) {
        m_nameField = new QLineEdit(m_row->name, this);
        m_nameField->setObjectName(QStringLiteral("editNameField"));
        m_nameField->setFont(monospacedBody());
        m_note = plainLabel("editNameNote", TextStyle::caption, this);
        m_note->setWordWrap(true);
        setTextTone(m_note, TextTone::secondary);
        m_confirmed = new QCheckBox(this);
        m_confirmed->setObjectName(QStringLiteral("editNameConfirmed"));
        // Starts checked, so a save that leaves the box alone reports the name as confirmed.
        m_confirmed->setChecked(true);
        m_saveButton = new NeutralPrimaryButton(QString(), this);
        m_saveButton->setObjectName(QStringLiteral("editNameSaveButton"));
        connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
        layout->addWidget(m_nameField);
        layout->addWidget(m_note);
        layout->addWidget(m_confirmed);
        buttons->addWidget(m_saveButton);
        focusInOrder({m_nameField, m_confirmed, m_cancelButton, m_saveButton});
    }
    layout->addLayout(buttons);

    setCancelButton(m_cancelButton);
    setDefaultButton(m_saveButton);
    // Has to follow the block above: with a row set it writes into the field, the note, the check
    // box and the save button.
    retranslate();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

void EditNameSheet::save() {
    // m_row is tested first because the field and the check box are null without it. When
    // correctName() returns false the sheet stays open with the typed name still in the field.
    if (m_row && m_store.correctName(*m_row, m_nameField->text(), m_confirmed->isChecked())) {
        m_dismiss();
    }
}

void EditNameSheet::retranslate() {
    m_heading->setText(localized("名前を修正"));
    m_cancelButton->setText(withoutMnemonic(localized("キャンセル")));
    if (m_row) {
        m_nameField->setPlaceholderText(localized("ファイル名"));
        m_note->setText(localized("同じ名前の{0}件をまとめて修正します。", m_row->entryIDs.size()));
        m_confirmed->setText(withoutMnemonic(localized("元のファイルで名前を確認した")));
        m_saveButton->setText(withoutMnemonic(localized("名前を保存")));
    }
}

}  // namespace korvane
