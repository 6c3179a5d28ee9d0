#include "main_window/sheets/TextImportSheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/kit/RoundedPanel.h"
#include "main_window/sheets/DraftEditor.h"
#include "main_window/sheets/KeyCatcher.h"
#include "main_window/sheets/SheetParts.h"
#include "platform/UnicodeText.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int sheetWidth = 680;
constexpr int editorHeight = 300;

}  // namespace

TextImportSheet::TextImportSheet(bool manual, const SheetContext& context)
    : m_store(context.store),
      m_services(context.services),
      m_dismiss(context.dismiss),
      m_manual(manual),
      m_title(sheetHeading("textImportTitle", this)),
      m_caption(plainLabel("textImportCaption", TextStyle::body, this)),
      m_editor(new DraftEditor(
          [this](qsizetype utf8Bytes) { return m_store.admitsTextOfSize(utf8Bytes); }, this)),
      m_cancelButton(sheetButton("textImportCancelButton", this)),
      m_primaryButton(new NeutralPrimaryButton(QString(), this)) {
    setObjectName(manual ? QStringLiteral("sheet.manual") : QStringLiteral("sheet.paste"));
    setFixedWidth(sheetWidth);
    m_caption->setWordWrap(true);
    setTextTone(m_caption, TextTone::secondary);

    m_editor->setObjectName(QStringLiteral("textImportEditor"));
    m_editor->setFont(monospacedBody());
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setTabChangesFocus(true);
    m_editor->setFixedHeight(editorHeight - 2 * 8);
    {
        const QSignalBlocker blocker(m_editor);
        m_editor->setPlainText(draft());
    }
    // The editor has no signal of its own for typing, so every change it reports is written
    // back, except while the sheet itself loads it.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading) {
            setDraft(m_editor->toPlainText());
        }
        refreshPrimaryButton();
    });
    auto* editorFrame = new RoundedPanel(RoundedPanel::Border::solid, this);
    editorFrame->setObjectName(QStringLiteral("textImportEditorFrame"));
    editorFrame->setRadius(8);
    auto* frameLayout = new QVBoxLayout(editorFrame);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    frameLayout->addWidget(m_editor);

    // Return inside the editor is a line feed; Ctrl+Return submits from anywhere in the sheet,
    // also before the menu's item with the same key; plain Return elsewhere submits too.
    m_editor->installEventFilter(KeyCatcher::claimOnly(KeyCatcher::isPlainReturn, m_editor));
    m_editor->installEventFilter(new KeyCatcher(
        KeyCatcher::isControlReturn, [this] { submit(); }, m_editor));
    installEventFilter(new KeyCatcher(
        [](const QKeyEvent& key) {
            return KeyCatcher::isControlReturn(key) || KeyCatcher::isPlainReturn(key);
        },
        [this] { submit(); }, this));

    auto* buttons = new QHBoxLayout;
    if (!manual) {
        m_pasteButton = sheetButton("textImportPasteButton", this);
        connect(m_pasteButton, &QPushButton::clicked, this, [this] { pasteFromClipboard(); });
        buttons->addWidget(m_pasteButton);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_primaryButton);
    m_primaryButton->setObjectName(QStringLiteral("textImportPrimaryButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, context.dismiss);
    connect(m_primaryButton, &QPushButton::clicked, this, [this] { submit(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addWidget(m_caption);
    layout->addWidget(editorFrame);
    layout->addLayout(buttons);

    focusInOrder({m_editor, m_pasteButton, m_cancelButton, m_primaryButton});
    setCancelButton(m_cancelButton);
    setDefaultButton(m_primaryButton);
    refreshPrimaryButton();
    retranslate();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

QString TextImportSheet::draft() const {
    return m_manual ? m_store.manualDraft() : m_store.mailDraft();
}

void TextImportSheet::setDraft(const QString& text) {
    if (m_manual) {
        m_store.setManualDraft(text);
    } else {
        m_store.setMailDraft(text);
    }
}

void TextImportSheet::pasteFromClipboard() {
    const std::optional<QString> text =
        m_services.pasteboard ? m_services.pasteboard->readString() : std::nullopt;
    // An empty clipboard is more likely a slip than a wish to throw the draft away.
    if (!text || text->isEmpty() || !m_store.admitsTextOfSize(utf8Length(*text))) {
        return;
    }
    m_editor->setPlainText(*text);
}

void TextImportSheet::submit() {
    if (!m_primaryButton->isEnabled()) {
        return;
    }
    if (m_store.addText(draft(), m_manual)) {
        m_loading = true;
        m_editor->clear();
        m_loading = false;
        setDraft(QString());
        m_dismiss();
    }
}

void TextImportSheet::refreshPrimaryButton() {
    m_primaryButton->setEnabled(!m_editor->toPlainText().trimmed().isEmpty());
}

void TextImportSheet::retranslate() {
    if (m_manual) {
        m_title->setText(localized("手動で名前を追加"));
        m_caption->setText(
            localized("拡張子なしでも追加できます。1行に1ファイル名を入力してください。"));
        m_primaryButton->setText(withoutMnemonic(localized("名前を追加")));
    } else {
        m_title->setText(localized("メール・本文を貼り付け"));
        m_caption->setText(localized(
            "メールの本文をそのまま貼り付けられます。見出しを除いてファイル名を探します。"));
        m_pasteButton->setText(withoutMnemonic(localized("クリップボードから貼り付け")));
        m_primaryButton->setText(withoutMnemonic(localized("貼り付ける")));
    }
    m_cancelButton->setText(withoutMnemonic(localized("キャンセル")));
}

}  // namespace korvane
