#include "main_window/history/HistoryView.h"

#include <algorithm>

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "main_window/history/HistoryTabNames.h"
#include "main_window/kit/EmptyState.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/PaintedRowDelegate.h"
#include "main_window/kit/PlainText.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/kit/ShownDate.h"
#include "main_window/kit/TextTones.h"
#include "main_window/list/ListHeader.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int rowPadding = 6;
constexpr int lineSpacing = 6;
constexpr int sidePadding = 10;

// One history item in two lines: its kind and name count, and when it was recorded.
class HistoryRowDelegate : public PaintedRowDelegate {
public:
    using PaintedRowDelegate::PaintedRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const int first = QFontMetrics(kindFont(option.font)).height();
        const int second = QFontMetrics(kitFont(TextStyle::caption, option.font)).height();
        return {200, rowPadding + first + lineSpacing + second + rowPadding};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        paintBackground(painter, option, index);
        const QColor ink = PaintedRowDelegate::ink(option);
        const QRect area = option.rect.adjusted(sidePadding, rowPadding, -sidePadding, -rowPadding);
        const QFont kind = kindFont(option.font);
        const QFont caption = kitFont(TextStyle::caption, option.font);
        const int firstHeight = QFontMetrics(kind).height();

        painter->save();
        const QString count = index.data(HistoryView::countRole).toString();
        QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        digits.setPixelSize(option.font.pixelSize() > 0 ? option.font.pixelSize() : 13);
        const int countWidth = QFontMetrics(digits).horizontalAdvance(count);
        QRect first(area.left(), area.top(), area.width(), firstHeight);
        painter->setFont(digits);
        painter->setPen(ink);
        painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter, count);
        painter->setFont(kind);
        const QRect kindRect = first.adjusted(0, 0, -(countWidth + 8), 0);
        painter->drawText(kindRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(kind).elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, kindRect.width()));
        painter->setFont(caption);
        painter->setPen(PaintedRowDelegate::ink(option, TextTone::secondary));
        const QRect second(area.left(), first.bottom() + 1 + lineSpacing, area.width(),
                           QFontMetrics(caption).height());
        painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(HistoryView::dateRole).toString());
        painter->restore();
    }

private:
    static QFont kindFont(const QFont& base) {
        QFont font = base;
        font.setWeight(QFont::Medium);
        return font;
    }
};

QLabel* secondaryCaption(const char* name, QWidget* parent) {
    QLabel* label = makePlainLabel(name, parent);
    label->setFont(kitFont(TextStyle::caption, label->font()));
    label->setWordWrap(true);
    setTextTone(label, TextTone::secondary);
    return label;
}

}  // namespace

HistoryView::HistoryView(WorkspaceStore& store, LanguageStore& language, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_content(new QWidget(this)),
      m_header(new ListHeader(store, language, m_content)),
      m_openList(new QPushButton(m_content)),
      m_caption(makePlainLabel(history_tab_names::historyCaption, m_content)),
      m_model(new QStandardItemModel(this)),
      m_list(new QListView(m_content)),
      m_detailStack(new QStackedWidget(m_content)),
      m_empty(new EmptyState(Symbol::clockArrowCirclepath, m_detailStack)),
      m_detail(new QWidget(m_detailStack)),
      m_kind(makePlainLabel(history_tab_names::historyKind, m_detail)),
      m_document(secondaryCaption(history_tab_names::historyDocument, m_detail)),
      m_names(new QPlainTextEdit(m_detail)),
      m_note(secondaryCaption(history_tab_names::historyNote, m_detail)),
      m_copy(new QPushButton(m_detail)) {
    setObjectName(QString::fromLatin1(history_tab_names::historyView));
    m_openList->setObjectName(QString::fromLatin1(history_tab_names::historyOpenListButton));
    // No key here: Ctrl+L belongs to the window's action alone.
    connect(m_openList, &QPushButton::clicked, &store,
            [&store] { store.setSheet(AppSheet::catalog); });

    m_caption->setFont(kitFont(TextStyle::callout, font()));
    m_caption->setWordWrap(true);
    setTextTone(m_caption, TextTone::secondary);

    m_list->setObjectName(QString::fromLatin1(history_tab_names::historyList));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new HistoryRowDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setMinimumWidth(330);
    m_list->setMaximumWidth(410);
    m_list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { choose(current); });

    m_empty->setObjectName(QString::fromLatin1(history_tab_names::historyEmptyDetail));
    m_detail->setObjectName(QString::fromLatin1(history_tab_names::historyDetail));
    m_kind->setFont(kitFont(TextStyle::headline, font()));
    m_names->setObjectName(QString::fromLatin1(history_tab_names::historyNames));
    m_names->setReadOnly(true);
    m_names->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_names->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_names->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_names->setFont(monospacedBody());
    m_names->document()->setDocumentMargin(14);
    m_copy->setObjectName(QString::fromLatin1(history_tab_names::historyCopyButton));
    connect(m_copy, &QPushButton::clicked, this,
            [this] { m_store.copyNames(m_shownNames, localized("履歴のリストをコピー")); });

    auto* detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(12);
    detailLayout->addWidget(m_kind);
    detailLayout->addWidget(m_document);
    detailLayout->addWidget(m_names, 1);
    detailLayout->addWidget(m_note);
    detailLayout->addWidget(m_copy, 0, Qt::AlignLeft);
    m_detailStack->addWidget(m_empty);
    m_detailStack->addWidget(m_detail);

    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(m_header, 1);
    headerRow->addWidget(m_openList);

    auto* panes = new QHBoxLayout;
    panes->setSpacing(20);
    panes->addWidget(m_list);
    panes->addWidget(m_detailStack, 1);

    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(18);
    contentLayout->addLayout(headerRow);
    contentLayout->addWidget(m_caption);
    contentLayout->addLayout(panes, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->addWidget(m_content);

    connect(&store, &WorkspaceStore::dbChanged, this, &HistoryView::refresh);
    whenLanguageChanges(language, this, [this] { retranslate(); });
    retranslate();
}

void HistoryView::refresh() {
    const std::optional<QUuid> activeID = m_store.db().activeListID;
    if (m_shownListID && *m_shownListID != activeID) {
        m_selected.reset();
    }
    m_shownListID = activeID;
    const std::optional<PhotoList> list = m_store.activeList();
    m_content->setVisible(list.has_value());
    if (!list) {
        m_model->clear();
        return;
    }
    m_header->refresh();
    fillList(list->history);
    showDetail(list->history);
}

void HistoryView::fillList(const QList<ListHistory>& history) {
    const QSignalBlocker blocker(m_list->selectionModel());
    m_model->clear();
    std::optional<int> selectedRow;
    for (qsizetype position = history.size() - 1; position >= 0; --position) {
        const ListHistory& item = history.at(position);
        auto* row = new QStandardItem(item.kind);
        row->setData(item.id, idRole);
        row->setData(localized("{0}件", item.names.size()), countRole);
        row->setData(shownDateTime(item.at), dateRole);
        row->setToolTip(plainToolTip(item.kind));
        row->setEditable(false);
        if (m_selected && item.id == *m_selected) {
            selectedRow = m_model->rowCount();
        }
        m_model->appendRow(row);
    }
    if (selectedRow) {
        m_list->selectionModel()->setCurrentIndex(m_model->index(*selectedRow, 0),
                                                  QItemSelectionModel::ClearAndSelect);
    }
    // The view missed the blocked signals; it repaints the new selection itself.
    m_list->viewport()->update();
}

void HistoryView::showDetail(const QList<ListHistory>& history) {
    const auto found = std::find_if(
        history.begin(), history.end(),
        [this](const ListHistory& item) { return m_selected && item.id == *m_selected; });
    if (found == history.end()) {
        m_shownNames.clear();
        m_detailStack->setCurrentWidget(m_empty);
        return;
    }
    m_kind->setText(found->kind);
    m_document->setVisible(found->documentName.has_value());
    if (found->documentName) {
        m_document->setText(*found->documentName + QStringLiteral(" / ") +
                            found->collectionName.value_or(QString()));
    }
    m_shownNames = found->names;
    const QString text = found->names.join(QLatin1Char('\n'));
    if (m_names->toPlainText() != text) {
        m_names->setPlainText(text);
    }
    m_note->setVisible(!found->note.isEmpty());
    m_note->setText(found->note);
    m_detailStack->setCurrentWidget(m_detail);
}

void HistoryView::choose(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    m_selected = index.data(idRole).toUuid();
    const std::optional<PhotoList> list = m_store.activeList();
    if (list) {
        showDetail(list->history);
    }
}

void HistoryView::retranslate() {
    m_openList->setText(localized("リストを開く"));
    m_caption->setText(localized(
        "コピーやCapture Oneへの受け渡しを記録します。追加セレクトの確認や、前のリストの再利用に使えます。"));
    m_empty->setTitle(localized("履歴を選んでください"));
    m_copy->setText(localized("この履歴のリストをコピー"));
    refresh();
}

}  // namespace korvane
