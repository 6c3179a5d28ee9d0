/*
 * Runs one form in two modes, chosen by m_newList: creating a list with an optional client, or
 * renaming the active one. The constructor adds the client picker for a new list alone, fills in a
 * starting title once and then sets the texts, which also fills the picker. The picker is rebuilt
 * from the store on each database or language change, while the choice itself lives in m_clientID.
 * Both the save button and Return in the title field end in save().
 */
#include "main_window/sheets/ListTitleSheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/kit/ShownDate.h"
#include "main_window/sheets/KeyCatcher.h"
#include "main_window/sheets/SheetParts.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int sheetWidth = 460;

// The default client of a first start is named "標準" in the language of that moment; the
// photographer's own settings stand for it in this picker.
bool isDefaultClientName(const QString& name) {
    // Both spellings are compared whatever the present language, since the stored name keeps the
    // one it was created in. The match is exact: a client called "standard" is still offered.
    return name == QStringLiteral("標準") || name == QStringLiteral("Standard");
}

}  // namespace

ListTitleSheet::ListTitleSheet(bool newList, const SheetContext& context)
    : m_store(context.store),
      m_dismiss(context.dismiss),
      m_newList(newList),
      m_heading(sheetHeading("listTitleHeading", this)),
      m_titleField(new QLineEdit(this)),
      m_cancelButton(sheetButton("listTitleCancelButton", this)),
      m_saveButton(new NeutralPrimaryButton(QString(), this)) {
    setObjectName(newList ? QStringLiteral("sheet.newList") : QStringLiteral("sheet.rename"));
    setFixedWidth(sheetWidth);
    m_titleField->setObjectName(QStringLiteral("listTitleField"));
    connect(m_titleField, &QLineEdit::textChanged, this, [this] { refreshSaveButton(); });
    // Return in the field saves even while the button is disabled (a blank new title reaches the
    // store, which says why), and only once: the host's Return never sees the key.
    m_titleField->installEventFilter(new KeyCatcher(
        KeyCatcher::isPlainReturn, [this] { save(); }, m_titleField));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addWidget(m_heading);
    layout->addWidget(m_titleField);

    if (newList) {
        m_clientLabel = plainLabel("listClientLabel", TextStyle::body, this);
        m_clientPicker = new QComboBox(this);
        m_clientPicker->setObjectName(QStringLiteral("listClientPicker"));
        m_clientLabel->setBuddy(m_clientPicker);
        // activated is emitted for a user's choice and not for changes made in code, so refilling
        // the picker leaves m_clientID alone. The first entry has no item data and therefore sets
        // it back to none.
        connect(m_clientPicker, &QComboBox::activated, this, [this](int index) {
            const QVariant id = m_clientPicker->itemData(index);
            m_clientID = id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
        });
        connect(&m_store, &WorkspaceStore::dbChanged, this, [this] { refillClients(); });
        m_clientCaption = plainLabel("listClientCaption", TextStyle::caption, this);
        m_clientCaption->setWordWrap(true);
        setForeground(m_clientCaption, ColorRole::secondaryText);
        auto* clientRow = new QHBoxLayout;
        clientRow->setSpacing(8);
        clientRow->addWidget(m_clientLabel);
        clientRow->addWidget(m_clientPicker, 1);
        layout->addLayout(clientRow);
        layout->addWidget(m_clientCaption);
    }

    m_saveButton->setObjectName(QStringLiteral("listTitleSaveButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, context.dismiss);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);

    focusInOrder({m_titleField, m_clientPicker, m_cancelButton, m_saveButton});
    setCancelButton(m_cancelButton);
    setDefaultButton(m_saveButton);
    // Called once and kept out of retranslate(), so a change of language while the sheet is open
    // does not overwrite a title being typed.
    prefill();
    retranslate();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

void ListTitleSheet::prefill() {
    if (m_newList) {
        m_titleField->setText(localized("リスト {0}", shownDate(m_store.now())));
    } else {
        const std::optional<PhotoList> list = m_store.activeList();
        m_titleField->setText(list ? list->title : QString());
    }
    // Needed besides the textChanged connection: setting an empty text on the still empty field
    // emits nothing, and the button would stay enabled.
    refreshSaveButton();
}

// Rebuilds the entries and finds the chosen client again by its id, because its index can shift
// when clients come or go. If that client is no longer listed, the picker falls back to the first
// entry while m_clientID keeps the id, so a later refill can select it again.
void ListTitleSheet::refillClients() {
    if (m_clientPicker == nullptr) {
        return;
    }
    const QSignalBlocker blocker(m_clientPicker);
    m_clientPicker->clear();
    m_clientPicker->addItem(localized("指定なし（自分の標準設定）"));
    int chosen = 0;
    for (const Client& client : m_store.db().clients) {
        if (isDefaultClientName(client.name)) {
            continue;
        }
        m_clientPicker->addItem(client.name, client.id);
        if (m_clientID == client.id) {
            // Taken from the picker's count, not from the position in the clients, because the
            // default client is skipped. With 標準, A and B stored and B chosen, the picker holds
            // the fixed entry, A and B, and the index is 3 - 1 = 2.
            chosen = m_clientPicker->count() - 1;
        }
    }
    m_clientPicker->setCurrentIndex(chosen);
}

// A new list goes to the store with the title as typed, and the sheet closes only if createList()
// returns true. A rename trims the title first and closes as soon as the update has been handed
// over.
void ListTitleSheet::save() {
    if (m_newList) {
        std::optional<Client> client;
        if (m_clientID) {
            // The client may have gone while the sheet was open: the list is then made without.
            for (const Client& candidate : m_store.db().clients) {
                if (candidate.id == *m_clientID) {
                    client = candidate;
                    break;
                }
            }
        }
        if (m_store.createList(m_titleField->text(), client)) {
            m_dismiss();
        }
        return;
    }
    const QString title = m_titleField->text().trimmed();
    // The disabled button does not cover this case, as Return in the field calls save() directly.
    // A title of spaces alone leaves the list unchanged and the sheet open.
    if (title.isEmpty()) {
        return;
    }
    m_store.updateList(std::nullopt, [title](PhotoList& list) { list.title = title; });
    m_dismiss();
}

void ListTitleSheet::refreshSaveButton() {
    m_saveButton->setEnabled(!m_titleField->text().trimmed().isEmpty());
}

void ListTitleSheet::retranslate() {
    m_heading->setText(m_newList ? localized("新しいリスト") : localized("リスト名を変更"));
    m_titleField->setPlaceholderText(localized("撮影名や案件名"));
    m_cancelButton->setText(withoutMnemonic(localized("キャンセル")));
    m_saveButton->setText(
        withoutMnemonic(m_newList ? localized("リストを作る") : localized("保存")));
    if (m_clientPicker != nullptr) {
        m_clientLabel->setText(localized("クライアント"));
        m_clientCaption->setText(
            localized("クライアントを指定しない場合は、自分のファイル名の設定を使います。"));
        // Fills the picker for the first time when called from the constructor, and later puts its
        // fixed first entry into the new language without losing the choice.
        refillClients();
    }
}

}  // namespace korvane
