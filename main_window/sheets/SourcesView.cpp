/*
 * Shows the active list's sources on the left and the chosen one's label, notices and content on
 * the right. The choice is kept as an id in m_selected, and the source is looked up in the store
 * again at each refresh, so no stale copy is shown. A click, a store change, a language change and
 * a removal all lead to refreshDetail(), which redoes the cheap parts and calls rebuildContent()
 * only when m_shown differs from what is wanted. refreshRows() remakes the list without letting it
 * alter the choice.
 */
#include "main_window/sheets/SourcesView.h"

#include <QHBoxLayout>

#include "main_window/kit/EmptyState.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/sheets/SheetParts.h"
#include "main_window/sheets/SourcePreview.h"
#include "main_window/sheets/SourceRowDelegate.h"
#include "platform/Panels.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr QSize sheetSize(980, 650);
constexpr int listWidth = 230;

// How many entries each source gave, excluded ones too, counted in one pass.
QHash<QUuid, qsizetype> entryCounts(const PhotoList& list) {
    QHash<QUuid, qsizetype> counts;
    for (const NameEntry& entry : list.entries) {
        // A source seen for the first time starts at 0 here. One without entries is absent from
        // the hash, and counts.value() in refreshRows() gives 0 for it.
        ++counts[entry.sourceID];
    }
    return counts;
}

// Used when a source has no stored file to preview. The original text wins if there is one;
// otherwise the records are joined by line, so "A" and "B" become two lines.
QString readTextOf(const SelectionSource& source) {
    if (!source.originalText.isEmpty()) {
        return source.originalText;
    }
    QStringList lines;
    lines.reserve(source.records.size());
    for (const TextRecord& record : source.records) {
        lines.append(record.text);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

SourcesView::SourcesView(const SheetContext& context)
    : m_store(context.store),
      m_language(context.language),
      m_services(context.services),
      m_heading(sheetHeading("sourcesHeading", this)),
      m_closeButton(sheetButton("sourcesCloseButton", this)),
      m_sourceList(new QListWidget(this)),
      m_detailStack(new QStackedWidget(this)),
      m_empty(new EmptyState(Symbol::docViewfinder, this)),
      m_detail(new QWidget(this)),
      m_sourceLabel(plainLabel("sourceDetailLabel", TextStyle::headline, m_detail)),
      m_notices(new QWidget(m_detail)),
      m_noticeLayout(new QVBoxLayout(m_notices)),
      m_contentHolder(new QWidget(m_detail)),
      m_compareCaption(plainLabel("sourcesCompareCaption", TextStyle::caption, m_detail)),
      m_removeButton(sheetButton("sourcesRemoveButton", m_detail)) {
    setObjectName(QStringLiteral("sheet.sources"));
    setFixedSize(sheetSize);
    connect(m_closeButton, &QPushButton::clicked, this, context.dismiss);

    m_sourceList->setObjectName(QStringLiteral("sourcesList"));
    m_sourceList->setFixedWidth(listWidth);
    m_sourceList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sourceList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not own its delegate, so the list is made its parent and deletes it.
    m_sourceList->setItemDelegate(new SourceRowDelegate(m_sourceList));
    // Rows of one source label wrap, so their heights follow the width.
    m_sourceList->setUniformItemSizes(false);
    m_sourceList->setWordWrap(true);
    connect(m_sourceList, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> items = m_sourceList->selectedItems();
        m_selected = items.isEmpty()
                         ? std::nullopt
                         : std::optional<QUuid>(items.first()->data(Qt::UserRole).toUuid());
        refreshDetail();
    });

    m_empty->setObjectName(QStringLiteral("sourcesEmpty"));
    m_detail->setObjectName(QStringLiteral("sourceDetail"));
    m_sourceLabel->setWordWrap(true);
    m_noticeLayout->setContentsMargins(0, 0, 0, 0);
    m_noticeLayout->setSpacing(4);
    m_contentHolder->setObjectName(QStringLiteral("sourceContent"));
    // rebuildContent() adds to this layout through m_contentHolder, so it must exist before
    // retranslate() builds the first content at the end of the constructor.
    auto* contentLayout = new QVBoxLayout(m_contentHolder);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    setTextTone(m_compareCaption, TextTone::secondary);
    connect(m_removeButton, &QPushButton::clicked, this, [this] { confirmRemoval(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_compareCaption, 1);
    bottom->addWidget(m_removeButton);
    auto* detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(10);
    detailLayout->addWidget(m_sourceLabel);
    detailLayout->addWidget(m_notices);
    detailLayout->addWidget(m_contentHolder, 1);
    detailLayout->addLayout(bottom);
    m_detailStack->addWidget(m_empty);
    m_detailStack->addWidget(m_detail);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_heading);
    titleRow->addStretch(1);
    titleRow->addWidget(m_closeButton);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(m_sourceList);
    body->addWidget(m_detailStack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addLayout(titleRow);
    layout->addLayout(body, 1);

    focusInOrder({m_sourceList, m_removeButton, m_closeButton});
    // Escape clicks the close button, so key and mouse both leave through the context's dismiss.
    setCancelButton(m_closeButton);
    setDefaultButton(nullptr);

    // The first source is chosen before retranslate() runs, whose refreshes then select its row
    // and show its content. A list without sources leaves the choice empty and the empty state
    // showing.
    const std::optional<PhotoList> list = m_store.activeList();
    if (list && !list->sources.isEmpty()) {
        m_selected = list->sources.first().id;
    }
    connect(&m_store, &WorkspaceStore::dbChanged, this, [this] {
        refreshRows();
        refreshDetail();
    });
    retranslate();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

// m_content holds either a preview or a plain text view, so at most one of preview() and
// readText() is non-null.
SourcePreview* SourcesView::preview() const {
    return qobject_cast<SourcePreview*>(m_content);
}

QPlainTextEdit* SourcesView::readText() const {
    return qobject_cast<QPlainTextEdit*>(m_content);
}

// Gives a copy of the chosen source as the store has it now, or nothing when there is no choice,
// no active list, or the source has been removed from it.
std::optional<SelectionSource> SourcesView::selectedSource() const {
    if (!m_selected) {
        return std::nullopt;
    }
    const std::optional<PhotoList> list = m_store.activeList();
    if (!list) {
        return std::nullopt;
    }
    for (const SelectionSource& source : list->sources) {
        if (source.id == *m_selected) {
            return source;
        }
    }
    return std::nullopt;
}

void SourcesView::refreshRows() {
    // Clearing and refilling the list would emit itemSelectionChanged, whose handler would
    // overwrite m_selected with nothing and tear down the detail before the row could be selected
    // again.
    const QSignalBlocker blocker(m_sourceList);
    m_sourceList->clear();
    const std::optional<PhotoList> list = m_store.activeList();
    if (!list) {
        return;
    }
    const QHash<QUuid, qsizetype> counts = entryCounts(*list);
    for (const SelectionSource& source : list->sources) {
        auto* item = new QListWidgetItem(source.label, m_sourceList);
        item->setData(Qt::UserRole, source.id);
        item->setData(SourceRowDelegate::countRole,
                      localized("{0}件を読み取り", counts.value(source.id)));
        if (m_selected == source.id) {
            item->setSelected(true);
            m_sourceList->setCurrentItem(item);
        }
    }
}

void SourcesView::refreshDetail() {
    const std::optional<SelectionSource> source = selectedSource();
    if (!source) {
        m_detailStack->setCurrentWidget(m_empty);
        if (m_content != nullptr) {
            delete m_content;
            m_content = nullptr;
        }
        // Forgetting what was shown makes a later choice of the same source build its content
        // again; otherwise it would count as already shown, though the widget is gone.
        m_shown.reset();
        return;
    }
    m_detailStack->setCurrentWidget(m_detail);
    m_sourceLabel->setText(source->label);
    // A layout item does not own its widget, so the label and the item are deleted separately.
    while (QLayoutItem* item = m_noticeLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& notice : source->notices) {
        QLabel* label = plainLabel("sourceNotice", TextStyle::caption, m_notices);
        label->setWordWrap(true);
        label->setText(notice);
        setTextTone(label, TextTone::orange);
        m_noticeLayout->addWidget(label);
    }
    m_notices->setVisible(!source->notices.isEmpty());
    // The content is known by source id and stored file together. A store change that alters
    // neither keeps the existing widget, so the file is not read again and the reader's scroll
    // position stays.
    const ShownContent wanted{source->id, source->storedFile};
    if (m_shown != wanted) {
        m_shown = wanted;
        rebuildContent(*source);
    }
}

void SourcesView::rebuildContent(const SelectionSource& source) {
    // The old preview lets go of its file before the next one reads.
    delete m_content;
    m_content = nullptr;
    // A source without a stored file, or one the store gives no location for, falls back to the
    // text that was read from it.
    const std::optional<QString> location =
        source.storedFile ? m_store.attachmentURL(*source.storedFile) : std::nullopt;
    if (location) {
        auto* preview = new SourcePreview(QUrl::fromLocalFile(*location), m_language,
                                          m_services.previews.get(), m_contentHolder);
        // Other kinds of file give null here and leave m_lastPdf as it was. Its shared ownership
        // keeps the latest PDF document alive after the preview that opened it is deleted.
        if (std::shared_ptr<reader::PreviewDocument> pdf = preview->pdfDocument()) {
            m_lastPdf = std::move(pdf);
        }
        m_content = preview;
    } else {
        m_content = readOnlyTextView(readTextOf(source), m_contentHolder);
        m_content->setObjectName(QStringLiteral("sourceReadText"));
    }
    m_contentHolder->layout()->addWidget(m_content);
}

void SourcesView::confirmRemoval() {
    if (!m_services.panels) {
        return;
    }
    AlertRequest request;
    request.messageText = localized("この取り込みから追加した名前を一覧から外しますか？");
    request.informativeText = localized("元のファイルは変更しません。受け渡し履歴も残ります。");
    request.buttonTitles = {localized("一覧から外す"), localized("キャンセル")};
    // The removal title comes first in buttonTitles, so any other response cancels. The choice is
    // tested after the alert returns, because it is dereferenced next and may have been emptied
    // meanwhile.
    if (m_services.panels->runAlert(request) != Panels::firstButtonResponse || !m_selected) {
        return;
    }
    const QUuid sourceID = *m_selected;
    m_store.updateList(std::nullopt, [sourceID](PhotoList& list) { list.removeSource(sourceID); });
    // Whatever the store answered, the rows it showed may be gone, and so is the choice here.
    m_store.setSelectedRow(std::nullopt);
    // Cleared before both refreshes, so no row comes up selected and the detail turns to the empty
    // state.
    m_selected.reset();
    refreshRows();
    refreshDetail();
}

void SourcesView::retranslate() {
    m_heading->setText(localized("取り込んだファイル"));
    m_closeButton->setText(withoutMnemonic(localized("閉じる")));
    m_empty->setTitle(localized("取り込み元を選んでください"));
    m_compareCaption->setText(localized("読み取り結果は元のファイルと見比べて確認してください。"));
    m_removeButton->setText(withoutMnemonic(localized("この取り込みを一覧から外す")));
    // The counts are fixed text joined to data, so the rows are made again; the detail stays.
    refreshRows();
    // Refills the notices and label, but m_shown still matches, so an open preview survives a
    // language change. On the constructor's call nothing is shown yet, and this builds the first
    // content.
    refreshDetail();
}

}  // namespace korvane
