#include "main_window/NamingSettingsView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/FormText.h"
#include "main_window/NamingRuleFields.h"
#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "names/ListSummaries.h"
#include "names/NamingFormats.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

NamingSettingsView::NamingSettingsView(const SheetContext& context)
    : m_context(context),
      m_title(makeTextLabel(TextStyle::title2, TextTone::primary, false, this)),
      m_note(makeTextLabel(TextStyle::callout, TextTone::secondary, true, this)),
      m_form(nullptr),
      m_fields(nullptr),
      m_makeDefault(new QCheckBox(this)),
      m_defaultNote(makeTextLabel(TextStyle::caption, TextTone::secondary, true, this)),
      m_keptNote(makeTextLabel(TextStyle::caption, TextTone::secondary, true, this)),
      m_message(makeTextLabel(TextStyle::callout, TextTone::orange, true, this)),
      m_cancelButton(new QPushButton(this)),
      m_saveButton(new NeutralPrimaryButton(QString(), this)) {
    setObjectName(QStringLiteral("sheet.namingSettings"));
    m_makeDefault->setObjectName(QStringLiteral("makeDefaultSwitch"));
    m_message->setObjectName(QStringLiteral("validationMessage"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    setFixedWidth(sheetWidth);

    const GroupedForm form = makeGroupedForm(this);
    m_form = form.panel;
    m_form->setObjectName(QStringLiteral("namingForm"));
    m_fields = new NamingRuleFields(context.language, m_form);
    form.rows->addRow(m_fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addWidget(m_title);
    layout->addWidget(m_note);
    layout->addWidget(m_form);
    layout->addWidget(m_makeDefault);
    layout->addWidget(m_defaultNote);
    layout->addWidget(m_keptNote);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    connect(m_fields, &NamingRuleFields::ruleChanged, this, [this](const NamingRule& rule) {
        m_draft = rule;
        showDraftSize();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_context.dismiss(); });
    connect(m_saveButton, &QPushButton::clicked, this, &NamingSettingsView::save);
    setCancelButton(m_cancelButton);
    setDefaultButton(m_saveButton);

    retranslate();
    load();
    showValidationMessage();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

// The rule of the open list, else the stored default, else the built-in rule; older profiles
// are edited as custom rules.
void NamingSettingsView::load() {
    const Database db = m_context.store.db();
    const std::optional<PhotoList> list = m_context.store.activeList();
    NamingRule source;
    if (list) {
        source = list->rule;
    } else if (db.defaultNamingRule) {
        source = *db.defaultNamingRule;
    }
    m_draft = convertLegacyRule(source);
    m_fields->setRule(m_draft);
    m_makeDefault->setChecked(!list || !list->clientID);
    showDraftSize();
}

void NamingSettingsView::save() {
    try {
        validateNamingFormats(m_draft);
    } catch (const AppFailure& failure) {
        m_validationMessage = failure.message();
        showValidationMessage();
        return;
    }
    if (m_context.store.saveNamingRule(m_draft, m_makeDefault->isChecked())) {
        m_context.dismiss();
        return;
    }
    // With no list open, or during a long action, the store refuses without a message.
    if (m_context.store.busy() || !m_context.store.activeList()) {
        m_validationMessage.reset();
    } else {
        m_validationMessage = m_context.store.error().value_or(QString());
    }
    showValidationMessage();
}

void NamingSettingsView::showDraftSize() {
    m_form->setFixedHeight(m_draft.profile == NameProfile::custom ? customFormHeight
                                                                  : builtInFormHeight);
}

void NamingSettingsView::showValidationMessage() {
    m_message->setText(m_validationMessage.value_or(QString()));
    m_message->setVisible(m_validationMessage.has_value());
}

void NamingSettingsView::retranslate() {
    m_title->setText(localized("ファイル名の設定"));
    m_note->setText(
        localized("このリストで読み取る名前の形式です。写真そのもののファイル名は変更しません。"));
    m_makeDefault->setText(withoutMnemonic(localized("今後の標準設定にする")));
    m_defaultNote->setText(localized(
        "オンにすると、クライアント未指定の新しいリストにも使います。作成済みのほかのリストやクライアントの登録内容は変わりません。"));
    m_keptNote->setText(localized(
        "今ある名前や修正内容は保持し、これから追加するセレクトに適用します。大文字・小文字の設定を変えると、重複のまとめ方も変わります。"));
    m_cancelButton->setText(withoutMnemonic(localized("キャンセル")));
    m_saveButton->setText(withoutMnemonic(localized("保存する")));
}

}  // namespace korvane
