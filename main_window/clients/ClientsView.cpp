#include "main_window/clients/ClientsView.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "main_window/kit/KitIcons.h"
#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/kit/RoundedPanel.h"
#include "main_window/settings/GroupedForm.h"
#include "main_window/settings/NamingRuleFields.h"
#include "names/ListSummaries.h"
#include "platform/Panels.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int listColumnWidth = 260;
constexpr int idRole = Qt::UserRole;

// One row of the list: the client's name over how it returns selects.
QWidget* makeClientRow(const Client& client, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(8, 5, 8, 5);
    column->setSpacing(4);
    QLabel* name = makeTextLabel(TextStyle::body, TextTone::primary, false, row);
    QFont medium = name->font();
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    // Names are data, shown as stored.
    name->setText(client.name);
    name->setObjectName(QStringLiteral("clientRowName"));
    QLabel* format = makeTextLabel(TextStyle::caption, TextTone::secondary, false, row);
    format->setText(ClientsView::returnFormatLabel(client.returnFormat));
    format->setObjectName(QStringLiteral("clientRowFormat"));
    column->addWidget(name);
    column->addWidget(format);
    return row;
}

// A lit row's texts take the selection's own text colour, so they stay readable on it.
void paintRow(QWidget* row, bool lit) {
    if (row == nullptr) {
        return;
    }
    for (QLabel* label : row->findChildren<QLabel*>()) {
        const bool name = label->objectName() == QStringLiteral("clientRowName");
        setTextTone(label, name ? TextTone::primary : TextTone::secondary);
        if (lit) {
            QPalette palette = label->palette();
            // The text that stands out on the selection's fill, whatever the palette says.
            QColor text = palette.color(QPalette::Highlight).lightnessF() < 0.5 ? QColor(Qt::white)
                                                                                : QColor(Qt::black);
            if (!name) {
                text.setAlphaF(0.75);
            }
            // Inside a list a label draws with the list's text role, so both roles are set.
            palette.setColor(QPalette::WindowText, text);
            palette.setColor(QPalette::Text, text);
            label->setPalette(palette);
        }
    }
}

std::optional<Client> clientWithID(const QList<Client>& clients, const std::optional<QUuid>& id) {
    if (!id) {
        return std::nullopt;
    }
    for (const Client& client : clients) {
        if (client.id == *id) {
            return client;
        }
    }
    return std::nullopt;
}

}  // namespace

ClientsView::ClientsView(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                         QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_services(std::move(services)),
      m_draft(newClientDraft()),
      m_listTitle(makeTextLabel(TextStyle::title2, TextTone::primary, false, this)),
      m_addButton(new QToolButton(this)),
      m_list(new QListWidget(this)),
      m_deleteButton(new QPushButton(this)),
      m_undoButton(new QPushButton(this)),
      m_heading(makeTextLabel(TextStyle::title2, TextTone::primary, false, this)),
      m_nameLabel(makeFormLabel(this)),
      m_nameField(new QLineEdit(this)),
      m_returnFormatLabel(makeFormLabel(this)),
      m_returnFormat(new QComboBox(this)),
      m_ruleFields(new NamingRuleFields(language, this)),
      m_note(makeTextLabel(TextStyle::callout, TextTone::secondary, true, this)),
      m_saveButton(new NeutralPrimaryButton(QString(), this)) {
    setObjectName(QStringLiteral("clientsView"));
    m_addButton->setObjectName(QStringLiteral("addClientButton"));
    m_list->setObjectName(QStringLiteral("clientList"));
    m_deleteButton->setObjectName(QStringLiteral("deleteClientButton"));
    m_undoButton->setObjectName(QStringLiteral("undoDeleteClientButton"));
    m_heading->setObjectName(QStringLiteral("clientHeading"));
    m_nameField->setObjectName(QStringLiteral("clientName"));
    m_returnFormat->setObjectName(QStringLiteral("clientReturnFormat"));
    m_saveButton->setObjectName(QStringLiteral("saveClientButton"));

    m_addButton->setAutoRaise(true);
    m_addButton->setIcon(kitIcon(Symbol::plus, kitColor(ColorRole::primaryText, palette())));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // The destructive button speaks in red, as the platform draws it.
    setTextTone(m_deleteButton, TextTone::primary);
    QPalette red = m_deleteButton->palette();
    red.setColor(QPalette::ButtonText, kitColor(ColorRole::red, red));
    m_deleteButton->setPalette(red);
    // "設定を保存" has no key: Return in the name field saves nothing.
    m_saveButton->setAutoDefault(false);
    m_saveButton->setDefault(false);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_listTitle);
    header->addStretch(1);
    header->addWidget(m_addButton);

    auto* listPanel = new RoundedPanel(RoundedPanel::Border::solid, this);
    auto* listPanelLayout = new QVBoxLayout(listPanel);
    listPanelLayout->setContentsMargins(4, 4, 4, 4);
    listPanelLayout->addWidget(m_list);

    auto* footer = new QHBoxLayout;
    footer->addWidget(m_deleteButton);
    footer->addStretch(1);
    footer->addWidget(m_undoButton);

    auto* left = new QWidget(this);
    left->setFixedWidth(listColumnWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(12);
    leftColumn->addLayout(header);
    leftColumn->addWidget(listPanel, 1);
    leftColumn->addLayout(footer);

    const GroupedForm form = makeGroupedForm(this);
    form.rows->addRow(m_nameLabel, m_nameField);
    form.rows->addRow(m_returnFormatLabel, m_returnFormat);
    form.rows->addRow(m_ruleFields);

    auto* saveRow = new QHBoxLayout;
    saveRow->setSpacing(12);
    saveRow->addWidget(m_note, 1);
    saveRow->addWidget(m_saveButton, 0, Qt::AlignVCenter);

    auto* rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(22);
    rightColumn->addWidget(m_heading);
    rightColumn->addWidget(form.panel);
    rightColumn->addLayout(saveRow);
    rightColumn->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(28);
    layout->addWidget(left);
    layout->addLayout(rightColumn, 1);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &ClientsView::userSelected);
    connect(m_addButton, &QToolButton::clicked, this, &ClientsView::addClient);
    connect(m_deleteButton, &QPushButton::clicked, this, &ClientsView::requestDelete);
    connect(m_undoButton, &QPushButton::clicked, this, &ClientsView::undoDelete);
    connect(m_saveButton, &QPushButton::clicked, this, &ClientsView::saveDraft);
    connect(m_nameField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.name = text; });
    connect(m_returnFormat, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < allReturnFormats().size()) {
            m_draft.returnFormat = allReturnFormats().at(index);
        }
    });
    connect(m_ruleFields, &NamingRuleFields::ruleChanged, this,
            [this](const NamingRule& rule) { m_draft.rule = rule; });
    connect(&store, &WorkspaceStore::dbChanged, this, &ClientsView::fillList);
    connect(&store, &WorkspaceStore::deletedClientChanged, this, &ClientsView::refreshButtons);
    whenLanguageChanges(language, this, [this] { retranslate(); });

    retranslate();
    // Shown for the first time: the first client, when there is one.
    const QList<Client> clients = m_store.db().clients;
    if (!clients.isEmpty()) {
        m_selected = clients.first().id;
        m_draft = clients.first();
        m_draft.rule = convertLegacyRule(m_draft.rule);
    }
    fillList();
    showDraft();
}

QString ClientsView::returnFormatLabel(ReturnFormat format) {
    switch (format) {
        case ReturnFormat::jpeg:
            return localized("JPEGフォルダ");
        case ReturnFormat::text:
            return localized("メール・本文");
        case ReturnFormat::document:
            return localized("PDF・一覧画像");
    }
    return {};
}

Client ClientsView::newClientDraft() {
    // The default rule, not the photographer's own default: a client states its own.
    return Client{};
}

void ClientsView::fillList() {
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const Client& client : m_store.db().clients) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(idRole, client.id);
        QWidget* row = makeClientRow(client, m_list);
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
    }
    lightSelection();
    refreshButtons();
}

// Lights the selected client's row; a selection whose client is gone lights none.
void ClientsView::lightSelection() {
    const QSignalBlocker block(m_list);
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const bool lit = m_selected && item->data(idRole).toUuid() == *m_selected;
        if (lit) {
            m_list->setCurrentItem(item);
            item->setSelected(true);
        }
        paintRow(m_list->itemWidget(item), lit);
    }
}

void ClientsView::userSelected() {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    // A Ctrl+click on the lit row would leave none chosen over the old client's draft, under the
    // heading of a new one; the row stays chosen instead.
    if (items.isEmpty()) {
        lightSelection();
        return;
    }
    const QUuid chosen = items.first()->data(idRole).toUuid();
    if (chosen != m_selected) {
        select(chosen);
    }
}

void ClientsView::select(const std::optional<QUuid>& clientID) {
    m_selected = clientID;
    lightSelection();
    loadSelection();
}

// Another client drops the draft's unsaved edits; no client keeps the draft as it is.
void ClientsView::loadSelection() {
    if (const std::optional<Client> client = clientWithID(m_store.db().clients, m_selected)) {
        m_draft = *client;
        m_draft.rule = convertLegacyRule(m_draft.rule);
    }
    showDraft();
}

void ClientsView::addClient() {
    m_draft = newClientDraft();
    select(std::nullopt);
}

void ClientsView::saveDraft() {
    if (!m_store.saveClient(m_draft)) {
        return;
    }
    select(m_draft.id);
    m_store.setStatus(localized("クライアントの設定を保存しました。"));
}

void ClientsView::requestDelete() {
    const std::optional<Client> client = clientWithID(m_store.db().clients, m_selected);
    if (!client) {
        return;
    }
    AlertRequest question;
    question.messageText = localized("クライアントを削除しますか？");
    question.informativeText = localized(
        "「{0}」の登録を削除します。作成済みのリスト・ファイル・履歴・各リストの命名ルールは残ります。直後なら「削除を取り消す」で戻せます。",
        client->name);
    question.buttonTitles = {localized("キャンセル"), localized("削除する")};
    // Only the second button deletes; Escape, the default and anything else keep the client.
    if (m_services.panels->runAlert(question) != Panels::firstButtonResponse + 1) {
        return;
    }
    if (m_store.deleteClient(client->id)) {
        m_draft = newClientDraft();
        select(std::nullopt);
    }
}

void ClientsView::undoDelete() {
    if (const std::optional<QUuid> restored = m_store.undoDeleteClient()) {
        select(*restored);
    }
}

void ClientsView::showDraft() {
    {
        const QSignalBlocker blockName(m_nameField);
        const QSignalBlocker blockFormat(m_returnFormat);
        if (m_nameField->text() != m_draft.name) {
            m_nameField->setText(m_draft.name);
        }
        m_returnFormat->setCurrentIndex(
            static_cast<int>(allReturnFormats().indexOf(m_draft.returnFormat)));
    }
    m_ruleFields->setRule(m_draft.rule);
    m_heading->setText(m_selected ? localized("クライアントの設定")
                                  : localized("新しいクライアント"));
    refreshButtons();
}

void ClientsView::refreshButtons() {
    m_deleteButton->setEnabled(m_selected.has_value());
    m_undoButton->setVisible(m_store.deletedClient().has_value());
}

void ClientsView::retranslate() {
    m_listTitle->setText(localized("クライアント"));
    m_addButton->setToolTip(localized("クライアントを追加"));
    m_deleteButton->setText(withoutMnemonic(localized("削除")));
    m_deleteButton->setToolTip(localized("選択したクライアントを削除"));
    m_undoButton->setText(withoutMnemonic(localized("削除を取り消す")));
    m_undoButton->setToolTip(
        localized("直前に削除したクライアントを戻します。アプリを閉じるまで使えます。"));
    m_nameLabel->setText(localized("クライアント名"));
    m_returnFormatLabel->setText(localized("セレクトの戻り方"));
    {
        const QSignalBlocker block(m_returnFormat);
        m_returnFormat->clear();
        for (ReturnFormat format : allReturnFormats()) {
            m_returnFormat->addItem(returnFormatLabel(format));
        }
        m_returnFormat->setCurrentIndex(
            static_cast<int>(allReturnFormats().indexOf(m_draft.returnFormat)));
    }
    m_note->setText(localized("クライアントをリストで選ぶと、新しい取り込みに適用します。"));
    m_saveButton->setText(withoutMnemonic(localized("設定を保存")));
    m_heading->setText(m_selected ? localized("クライアントの設定")
                                  : localized("新しいクライアント"));
    // The rows' format labels follow the language too.
    fillList();
}

}  // namespace korvane
