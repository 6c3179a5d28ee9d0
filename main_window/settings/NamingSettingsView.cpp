/*
 * Edits a copy of a naming rule and hands it to the store when the user saves. The constructor
 * builds the fields, connects them and then calls load(), which picks the starting rule; from
 * there each ruleChanged replaces m_draft. Saving goes through the base class with three steps
 * defined here, so a refusal leaves the sheet open and the draft untouched.
 */
#include "main_window/settings/NamingSettingsView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/Retranslation.h"
#include "main_window/settings/GroupedForm.h"
#include "main_window/settings/NamingRuleFields.h"
#include "names/ListSummaries.h"
#include "names/NamingFormats.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

NamingSettingsView::NamingSettingsView(const SheetContext& context)
    : DraftSheet(context),
      m_title(makeTextLabel(TextStyle::title2, TextTone::primary, false, this)),
      m_note(makeTextLabel(TextStyle::callout, TextTone::secondary, true, this)),
      m_form(nullptr),
      m_fields(nullptr),
      m_makeDefault(new QCheckBox(this)),
      m_defaultNote(makeTextLabel(TextStyle::caption, TextTone::secondary, true, this)),
      m_keptNote(makeTextLabel(TextStyle::caption, TextTone::secondary, true, this)) {
    setObjectName(QStringLiteral("sheet.namingSettings"));
    m_makeDefault->setObjectName(QStringLiteral("makeDefaultSwitch"));
    setFixedWidth(sheetWidth);

    const GroupedForm form = makeGroupedForm(this);
    m_form = form.panel;
    m_form->setObjectName(QStringLiteral("namingForm"));
    m_fields = new NamingRuleFields(context.language, m_form);
    form.rows->addRow(m_fields);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addWidget(m_title);
    layout->addWidget(m_note);
    layout->addWidget(m_form);
    layout->addWidget(m_makeDefault);
    layout->addWidget(m_defaultNote);
    layout->addWidget(m_keptNote);
    layout->addWidget(messageLabel());
    layout->addLayout(makeButtonRow());

    // setRule() doesn't send this signal, which is why load() sets the draft and calls
    // showDraftSize() itself.
    connect(m_fields, &NamingRuleFields::ruleChanged, this, [this](const NamingRule& rule) {
        m_draft = rule;
        showDraftSize();
    });
    // The base constructor has already made the save button the default one, so defaultButton()
    // returns it here.
    connect(defaultButton(), &QAbstractButton::clicked, this, &NamingSettingsView::save);

    retranslate();
    load();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

// The rule of the open list, else the stored default, else the built-in rule; older profiles
// are edited as custom rules.
void NamingSettingsView::load() {
    const Database db = m_context.store.db();
    const std::optional<PhotoList> list = m_context.store.activeList();
    // Stays as constructed, the built-in rule, when there is neither an open list nor a stored
    // default.
    NamingRule source;
    if (list) {
        source = list->rule;
    } else if (db.defaultNamingRule) {
        source = *db.defaultNamingRule;
    }
    // The conversion comes before setRule(), since the fields can't show a profile that their list
    // doesn't offer.
    m_draft = convertLegacyRule(source);
    m_fields->setRule(m_draft);
    // Ticked with no list open or with a list that has no client. For a client's list it starts
    // unticked, so saving that rule becomes the default only if the user asks for it.
    m_makeDefault->setChecked(!list || !list->clientID);
    showDraftSize();
}

void NamingSettingsView::save() {
    WorkspaceStore& store = m_context.store;
    // The base class name is needed because this save() hides the one with three parameters. The
    // steps run before that call returns, so they may refer to locals.
    DraftSheet::save([this] { validateNamingFormats(m_draft); },
                     [this, &store] { return store.saveNamingRule(m_draft, makesDefault()); },
                     // With no list open, or during a long action, the store gives no message.
                     [&store] { return store.busy() || !store.activeList(); });
}

void NamingSettingsView::showDraftSize() {
    // The form has a fixed height, so it must follow the rows that the fields show or hide: 310
    // with the format and hint rows of a custom rule, 230 without them.
    m_form->setFixedHeight(m_draft.profile == NameProfile::custom ? customFormHeight
                                                                  : builtInFormHeight);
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
    retranslateButtons();
}

}  // namespace korvane
