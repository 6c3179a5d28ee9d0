#include "main_window/list/IntakePanel.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QVBoxLayout>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/PlainText.h"
#include "main_window/list/DroppedFiles.h"
#include "main_window/list/ListTabNames.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int headingSymbolSize = 26;
constexpr qreal fillOpacity = 0.045;
constexpr qreal highlightedFillOpacity = 0.12;
constexpr qreal borderOpacity = 0.18;

QPushButton* intakeButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconSize(QSize(16, 16));
    button->setMinimumHeight(30);
    return button;
}

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

}  // namespace

IntakePanel::IntakePanel(WorkspaceStore& store, QWidget* parent)
    : TintedPanel(parent),
      m_store(store),
      m_symbol(new QLabel(this)),
      m_title(makePlainLabel(list_tab_names::intakeTitle, this)),
      m_hint(makePlainLabel(list_tab_names::dropHint, this)),
      m_lockSymbol(new QLabel(this)),
      m_localNote(makePlainLabel(list_tab_names::localProcessing, this)),
      m_folderButton(intakeButton(list_tab_names::chooseJPEGFolderButton, this)),
      m_pasteButton(intakeButton(list_tab_names::pasteTextButton, this)),
      m_filesButton(intakeButton(list_tab_names::chooseSelectFilesButton, this)) {
    setObjectName(QString::fromLatin1(list_tab_names::intakePanel));
    setAcceptDrops(true);
    setRadius(12);
    m_title->setFont(kitFont(TextStyle::headline, font()));
    m_hint->setFont(kitFont(TextStyle::callout, font()));
    m_localNote->setFont(kitFont(TextStyle::caption, font()));

    connect(m_folderButton, &QPushButton::clicked, &store, [&store] { store.chooseJPEGFolder(); });
    connect(m_pasteButton, &QPushButton::clicked, &store,
            [&store] { store.present(AppSheet::paste); });
    connect(m_filesButton, &QPushButton::clicked, &store, [&store] { store.chooseSelectFiles(); });

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_hint);

    auto* note = new QHBoxLayout;
    note->setSpacing(4);
    note->addWidget(m_lockSymbol);
    note->addWidget(m_localNote);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(m_symbol);
    heading->addLayout(texts);
    heading->addStretch(1);
    heading->addLayout(note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_folderButton);
    buttons->addWidget(m_pasteButton);
    buttons->addWidget(m_filesButton);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    layout->addLayout(heading);
    layout->addLayout(buttons);

    paintLooks();
    retranslate();
}

QString IntakePanel::dropHint(ReturnFormat format) {
    switch (format) {
        case ReturnFormat::jpeg:
            return localized("JPEGフォルダをここにドロップ");
        case ReturnFormat::text:
            return localized("本文を貼り付けるか、ファイルをここにドロップ");
        case ReturnFormat::document:
            return localized("PDF・一覧画像をここにドロップ");
    }
    return {};
}

void IntakePanel::showReturnFormat(ReturnFormat format) {
    m_format = format;
    m_hint->setText(dropHint(format));
}

void IntakePanel::retranslate() {
    m_title->setText(localized("セレクトを追加"));
    m_hint->setText(dropHint(m_format));
    m_localNote->setText(platformWording(PlatformText::processedOnThisComputer));
    m_folderButton->setText(localized("JPEGフォルダを選ぶ"));
    m_pasteButton->setText(localized("メール・本文を貼り付け"));
    m_filesButton->setText(localized("PDF・画像を選ぶ"));
}

void IntakePanel::dragEnterEvent(QDragEnterEvent* event) {
    if (!offersLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    // A copy, never the proposed action: a drop taken as a move lets a file manager delete the
    // dragged files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setDropTarget(true);
}

void IntakePanel::dragMoveEvent(QDragMoveEvent* event) {
    if (!offersLocalFiles(event->mimeData())) {
        event->ignore();
        setDropTarget(false);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setDropTarget(true);
}

void IntakePanel::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTarget(false);
    event->accept();
}

void IntakePanel::dropEvent(QDropEvent* event) {
    setDropTarget(false);
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    // The handler checks busy itself rather than trusting the disabled tab.
    if (!handleDrop(m_store, urls)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void IntakePanel::changeEvent(QEvent* event) {
    TintedPanel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        paintLooks();
    }
}

void IntakePanel::setDropTarget(bool dropTarget) {
    if (m_dropTarget == dropTarget) {
        return;
    }
    m_dropTarget = dropTarget;
    paintLooks();
}

void IntakePanel::paintLooks() {
    const QColor ink = kitColor(ColorRole::primaryText, palette());
    setFill(withOpacity(ink, m_dropTarget ? highlightedFillOpacity : fillOpacity));
    setBorder(m_dropTarget ? ink : withOpacity(ink, borderOpacity), 1, {5, 4});
    const QColor secondary = kitColor(ColorRole::secondaryText, palette());
    m_symbol->setPixmap(kitPixmap(Symbol::trayAndArrowDown, headingSymbolSize, ink));
    m_lockSymbol->setPixmap(kitPixmap(Symbol::lockShield, 12, secondary));
    setTextColor(m_hint, secondary);
    setTextColor(m_localNote, secondary);
    m_folderButton->setIcon(kitIcon(Symbol::folder, ink));
    m_pasteButton->setIcon(kitIcon(Symbol::docOnClipboard, ink));
    m_filesButton->setIcon(kitIcon(Symbol::docRichtext, ink));
}

}  // namespace korvane
