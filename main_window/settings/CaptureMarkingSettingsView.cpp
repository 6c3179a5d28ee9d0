/*
 * Edits a draft of the marking settings through two radio buttons, two combo boxes and a check
 * box. Data runs in a circle: a user action writes one field of m_draft, then showDraft sets the
 * controls from the whole draft. Saving reads m_draft and not the controls, so a value that no
 * control can show is still kept. A change of editor or language refills the lists, which loses
 * their current entries, and therefore ends in showDraft as well.
 */
#include "main_window/settings/CaptureMarkingSettingsView.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "main_window/kit/Retranslation.h"
#include "main_window/kit/RoundedPanel.h"
#include "main_window/settings/GroupedForm.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

// Both combo boxes start with the entry for no change, so the real choices begin at index 1.
constexpr int noChangeIndex = 0;

QColor automaticBlockFill(const QPalette& palette) {
    QColor fill = kitColor(ColorRole::primaryText, palette);
    fill.setAlphaF(0.045);
    return fill;
}

}  // namespace

// The controls of the automatic block start as null because their parent, the block panel, is only
// created in the body. They must all exist before the first retranslate, which uses them without a
// check.
CaptureMarkingSettingsView::CaptureMarkingSettingsView(const SheetContext& context)
    : DraftSheet(context),
      m_title(makeTextLabel(TextStyle::title2, TextTone::primary, false, this)),
      m_intro(makeTextLabel(TextStyle::body, TextTone::secondary, true, this)),
      m_modeLabel(makeTextLabel(TextStyle::body, TextTone::primary, false, this)),
      m_manual(new QRadioButton(this)),
      m_automatic(new QRadioButton(this)),
      m_automaticBlock(nullptr),
      m_ratingLabel(nullptr),
      m_rating(nullptr),
      m_colorLabel(nullptr),
      m_color(nullptr),
      m_preserveExisting(nullptr),
      m_preserveCaption(nullptr),
      m_note(makeTextLabel(TextStyle::caption, TextTone::secondary, true, this)) {
    setObjectName(QStringLiteral("sheet.captureSettings"));
    m_intro->setObjectName(QStringLiteral("markingIntro"));
    m_manual->setObjectName(QStringLiteral("manualMarking"));
    m_automatic->setObjectName(QStringLiteral("automaticMarking"));
    setFixedWidth(sheetWidth);

    // The group makes the two modes exclude each other; it only manages the buttons, and the
    // layout below places them.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_manual);
    modes->addButton(m_automatic);
    auto* modeColumn = new QVBoxLayout;
    modeColumn->setSpacing(6);
    modeColumn->addWidget(m_manual);
    modeColumn->addWidget(m_automatic);
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(12);
    modeRow->addWidget(m_modeLabel, 0, Qt::AlignTop);
    modeRow->addLayout(modeColumn, 1);

    auto* block = new RoundedPanel(RoundedPanel::Border::solid, this);
    block->setObjectName(QStringLiteral("automaticBlock"));
    block->setFill(automaticBlockFill(palette()));
    m_automaticBlock = block;
    m_ratingLabel = makeFormLabel(block);
    m_rating = new QComboBox(block);
    m_rating->setObjectName(QStringLiteral("ratingPicker"));
    m_colorLabel = makeFormLabel(block);
    m_color = new QComboBox(block);
    m_color->setObjectName(QStringLiteral("colorPicker"));
    m_preserveExisting = new QCheckBox(block);
    m_preserveExisting->setObjectName(QStringLiteral("preserveExisting"));
    m_preserveCaption = makeTextLabel(TextStyle::caption, TextTone::secondary, true, block);
    m_preserveCaption->setObjectName(QStringLiteral("preserveCaption"));
    auto* pickers = new QFormLayout;
    styleFormRows(pickers);
    pickers->setContentsMargins(0, 0, 0, 0);
    pickers->addRow(m_ratingLabel, m_rating);
    pickers->addRow(m_colorLabel, m_color);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(18, 18, 18, 18);
    blockColumn->setSpacing(16);
    blockColumn->addLayout(pickers);
    blockColumn->addWidget(m_preserveExisting);
    blockColumn->addWidget(m_preserveCaption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(22);
    layout->addWidget(m_title);
    layout->addWidget(m_intro);
    layout->addLayout(modeRow);
    layout->addWidget(m_automaticBlock);
    layout->addWidget(m_note);
    layout->addWidget(messageLabel());
    layout->addLayout(makeButtonRow());

    // The handlers use clicked and activated, which Qt emits for user actions and not for
    // setChecked or setCurrentIndex. So showDraft can set the controls without writing to the
    // draft again.
    connect(m_manual, &QRadioButton::clicked, this, [this] {
        m_draft.automatic = false;
        showDraft();
    });
    connect(m_automatic, &QRadioButton::clicked, this, [this] {
        m_draft.automatic = true;
        showDraft();
    });
    connect(m_rating, &QComboBox::activated, this, [this](int index) {
        // The index is the number of stars, as the entry for no change fills index 0: index 3
        // stores 3, and index 0 stores no rating.
        m_draft.rating = index <= noChangeIndex ? std::nullopt : std::optional<qint64>(index);
        showDraft();
    });
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        const QList<CaptureColor>& colors = markingColors(m_context.store.editor());
        // The entry for no change shifts the colours by one, so index 1 is colors.at(0). An index
        // past the current editor's colours gives no colour instead of reading outside the list.
        m_draft.color = index <= noChangeIndex || index > colors.size()
                            ? std::nullopt
                            : std::optional<CaptureColor>(colors.at(index - 1));
        showDraft();
    });
    connect(m_preserveExisting, &QCheckBox::clicked, this, [this](bool checked) {
        m_draft.preserveExisting = checked;
        showDraft();
    });
    connect(defaultButton(), &QAbstractButton::clicked, this, &CaptureMarkingSettingsView::save);
    // The intro and the colours follow the editor; the draft stays as it is.
    connect(&m_context.store, &WorkspaceStore::editorChanged, this,
            &CaptureMarkingSettingsView::showEditor);

    // retranslate fills the lists while the draft still has its default values; load then takes
    // the stored settings and selects their entries in the filled lists.
    retranslate();
    load();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

void CaptureMarkingSettingsView::load() {
    m_draft = m_context.store.markingSettings();
    showDraft();
}

// The base class's save is named in full, since a plain save here would find this class's own. It
// receives the validation and the store call as separate functions, both working on the whole
// draft, whichever mode is chosen.
void CaptureMarkingSettingsView::save() {
    DraftSheet::save([this] { m_draft.validate(); },
                     [this] { return m_context.store.saveMarkingSettings(m_draft); },
                     [] { return false; });
}

// Clearing and adding entries moves the combo box's current index, so its signals are blocked
// meanwhile. Callers must run showDraft afterwards to select the draft's colour again.
void CaptureMarkingSettingsView::fillColors() {
    const QSignalBlocker block(m_color);
    m_color->clear();
    m_color->addItem(localized("変更しない"));
    for (CaptureColor color : markingColors(m_context.store.editor())) {
        m_color->addItem(colorName(color));
    }
}

// The only place that sets the controls' state, and it changes nothing in the draft. Each blocker
// lasts until the function returns.
void CaptureMarkingSettingsView::showDraft() {
    const QSignalBlocker blockManual(m_manual);
    const QSignalBlocker blockAutomatic(m_automatic);
    const QSignalBlocker blockRating(m_rating);
    const QSignalBlocker blockColor(m_color);
    const QSignalBlocker blockPreserve(m_preserveExisting);
    m_manual->setChecked(!m_draft.automatic);
    m_automatic->setChecked(m_draft.automatic);
    m_automaticBlock->setVisible(m_draft.automatic);
    // A stored rating outside the offered ones shows as no entry and stays in the draft.
    const qint64 rating = m_draft.rating.value_or(0);
    // No rating reads as 0 and selects the entry for no change, 4 selects four stars, and 7 gives
    // -1, which leaves the box without a current entry.
    m_rating->setCurrentIndex(rating >= 0 && rating <= 5 ? static_cast<int>(rating) : -1);
    // So does a colour the chosen editor does not offer.
    if (!m_draft.color) {
        m_color->setCurrentIndex(noChangeIndex);
    } else {
        // The reverse of the shift in the colour handler: the second offered colour has position 1
        // and selects index 2. A colour not found gives -1, kept apart from index 0 so that it
        // does not look like no change.
        const qsizetype offered = markingColors(m_context.store.editor()).indexOf(*m_draft.color);
        m_color->setCurrentIndex(offered < 0 ? -1 : static_cast<int>(offered) + 1);
    }
    m_preserveExisting->setChecked(m_draft.preserveExisting);
    m_preserveCaption->setText(
        m_draft.preserveExisting
            ? localized("星と色をそれぞれ確認し、まだ付いていないものだけに付けます。")
            : localized(
                  "既存の評価も、指定した星・カラータグに置き換えます。「変更しない」の項目は維持します。"));
}

void CaptureMarkingSettingsView::showEditor() {
    m_intro->setText(localized("{0}で写真を選択したあとに行う操作を選びます。",
                               displayName(m_context.store.editor())));
    // The refill must come before showDraft, which looks up the draft's colour among the new
    // editor's entries.
    fillColors();
    showDraft();
}

void CaptureMarkingSettingsView::retranslate() {
    m_title->setText(localized("星・カラーの設定"));
    m_modeLabel->setText(localized("付け方"));
    m_manual->setText(withoutMnemonic(localized("星・カラータグは自分で付ける")));
    m_automatic->setText(withoutMnemonic(localized("自動で星・カラータグを付ける")));
    m_ratingLabel->setText(localized("星"));
    {
        // The inner scope ends the blocking as soon as the list is filled. The refill drops the
        // chosen rating, which showEditor restores at the end through showDraft.
        const QSignalBlocker block(m_rating);
        m_rating->clear();
        m_rating->addItem(localized("変更しない"));
        for (int stars = 1; stars <= 5; ++stars) {
            // Stars are drawn, not translated.
            m_rating->addItem(QString(stars, QChar(0x2605)));
        }
    }
    m_colorLabel->setText(localized("カラータグ"));
    m_preserveExisting->setText(withoutMnemonic(localized("すでに付いている星・カラータグを残す")));
    m_note->setText(localized(
        "変更後はリスト画面から元に戻せます。復元できるのは直前の変更分です。後から別の値に変更した項目がある場合は、上書きせずに止めます。"));
    retranslateButtons();
    // Last, because it renews the remaining texts that depend on the editor or the draft, then
    // selects the draft's entries in both refilled lists.
    showEditor();
}

}  // namespace korvane
