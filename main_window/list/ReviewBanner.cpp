/*
 * Builds a tinted warning panel with a message, a button to the sources sheet and a button that
 * marks all rows reviewed. isNeeded is a static test on the list, so a caller can decide about the
 * banner without having one. showReviewCount picks the message and the buttons offered, and keeps
 * the count so that retranslate can build the same state in another language.
 */
#include "main_window/list/ReviewBanner.h"

#include <algorithm>

#include <QHBoxLayout>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/PlainText.h"
#include "main_window/list/ListTabNames.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

ReviewBanner::ReviewBanner(WorkspaceStore& store, QWidget* parent)
    : TintedPanel(parent),
      m_symbol(new QLabel(this)),
      m_message(makePlainLabel(list_tab_names::reviewMessage, this)),
      m_showSources(new QPushButton(this)),
      m_markReviewed(new QPushButton(this)) {
    setObjectName(QString::fromLatin1(list_tab_names::reviewBanner));
    setRadius(8);
    QColor tint = kitColor(ColorRole::orange, palette());
    // At 7 percent opacity the orange is only a tint behind the text, while the symbol keeps the
    // full colour.
    tint.setAlphaF(0.07);
    setFill(tint);
    m_symbol->setPixmap(
        kitPixmap(Symbol::exclamationmarkTriangle, 16, kitColor(ColorRole::orange, palette())));
    m_message->setFont(kitFont(TextStyle::callout, font()));
    m_message->setWordWrap(true);
    m_showSources->setObjectName(QString::fromLatin1(list_tab_names::showSourcesButton));
    m_markReviewed->setObjectName(QString::fromLatin1(list_tab_names::markReviewedButton));
    connect(m_showSources, &QPushButton::clicked, &store,
            [&store] { store.setSheet(AppSheet::sources); });
    connect(m_markReviewed, &QPushButton::clicked, &store, [&store] { store.markAllReviewed(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(m_symbol);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_showSources);
    layout->addWidget(m_markReviewed);
    retranslate();
}

// Either reason is enough: a count of 0 with one source that has notices gives true. An empty
// source list adds nothing, so a count of 0 then gives false.
bool ReviewBanner::isNeeded(const PhotoList& list, qsizetype reviewCount) {
    return reviewCount >= 1 ||
           std::any_of(list.sources.begin(), list.sources.end(),
                       [](const SelectionSource& source) { return !source.notices.isEmpty(); });
}

void ReviewBanner::showReviewCount(qsizetype reviewCount) {
    m_reviewCount = reviewCount;
    m_message->setText(
        reviewCount == 0
            ? localized("取り込み時の注意があります。元のファイルを確認してください。")
            : localized("読み取り注意 {0}件。元のファイルと名前・枚数を見比べてください。",
                        reviewCount));
    // Hidden, not disabled: a banner raised by notices alone offers only the originals.
    m_markReviewed->setVisible(reviewCount >= 1);
}

void ReviewBanner::retranslate() {
    m_showSources->setText(localized("元のファイルを見る"));
    m_markReviewed->setText(localized("名前を確認済みにする"));
    m_markReviewed->setToolTip(
        localized("元のファイルを見て、読み違い・読み落としがないか確認してから押してください。"));
    // The message depends on the count, so it is rebuilt from the stored one. In the constructor
    // that is 0, which starts the banner with the notices text and the review button hidden.
    showReviewCount(m_reviewCount);
}

}  // namespace korvane
