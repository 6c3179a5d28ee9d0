/*
 * Shows one card per match of the plan and hands the plan to the store when the user confirms. A
 * choice on a card comes back through chooseCandidate, which writes it into m_plan.matches and
 * updates the summary and the select button. Card i belongs to match i, and cards are appended in
 * that order, in batches, as the scroll bar nears its end. The store's busyChanged and dbChanged
 * signals refresh the button and the marking line and leave the plan alone.
 */
#include "main_window/sheets/CapturePlanView.h"

#include <QHBoxLayout>
#include <QScrollBar>

#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/sheets/PlanCard.h"
#include "main_window/sheets/SheetParts.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr QSize sheetSize(800, 580);
// Enough cards to fill the view, and how many more each time the end comes near.
constexpr qsizetype cardBatch = 24;

}  // namespace

// Members initialise in the header's declaration order, and m_cardLayout is built on m_cardColumn,
// so the column must stay declared before it. The translated texts are missing until retranslate
// runs at the end.
CapturePlanView::CapturePlanView(const CapturePlan& plan, const SheetContext& context)
    : m_store(context.store),
      m_plan(plan),
      m_title(sheetHeading("planTitle", this)),
      m_subtitle(plainLabel("planSubtitle", TextStyle::body, this)),
      m_summary(plainLabel("planSummary", TextStyle::callout, this)),
      m_scroll(new QScrollArea(this)),
      m_cardColumn(new QWidget),
      m_cardLayout(new QVBoxLayout(m_cardColumn)),
      m_markingText(plainLabel("planMarkingText", TextStyle::caption, this)),
      m_backButton(sheetButton("planBackButton", this)),
      m_selectButton(new NeutralPrimaryButton(QString(), this)) {
    setObjectName(QStringLiteral("sheet.capturePlan"));
    setFixedSize(sheetSize);
    m_subtitle->setText(m_plan.snapshot.documentName + QStringLiteral(" / ") +
                        m_plan.snapshot.collectionName);
    setForeground(m_subtitle, ColorRole::secondaryText);
    m_summary->setWordWrap(true);
    m_markingText->setWordWrap(true);
    setForeground(m_markingText, ColorRole::secondaryText);

    m_cardColumn->setObjectName(QStringLiteral("planCards"));
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(12);
    m_cardLayout->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("planScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the column, which was made without a parent. The column's
    // layout has to be in place by now, and setWidget turns on the column's background fill, so
    // the fill is switched off afterwards.
    m_scroll->setWidget(m_cardColumn);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_cardColumn->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { buildCardsInView(); });
    // New cards lengthen the column and so change the range, which asks again whether the end is
    // near. This repeats until more than one viewport height lies below or every match has its
    // card.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { buildCardsInView(); });

    m_selectButton->setObjectName(QStringLiteral("planSelectButton"));
    connect(m_selectButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_backButton, &QPushButton::clicked, this, context.dismiss);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bottom->addWidget(m_markingText, 1);
    bottom->addWidget(m_backButton);
    bottom->addWidget(m_selectButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(18);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addWidget(m_summary);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(bottom);

    setCancelButton(m_backButton);
    // Starting a selection by accident is costly, so Return confirms nothing here.
    setDefaultButton(nullptr);

    buildCardsThrough(cardBatch - 1);
    connect(&m_store, &WorkspaceStore::busyChanged, this, [this] { refreshSelectButton(); });
    connect(&m_store, &WorkspaceStore::dbChanged, this, [this] { refreshMarkingText(); });
    retranslate();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

// Starts at m_cards.size(), so a repeated call builds nothing twice. With 60 matches and 24 cards,
// index 47 adds the cards at 24 to 47, and a later 71 is cut to 59. An empty plan gives last = -1
// and no cards.
void CapturePlanView::buildCardsThrough(qsizetype index) {
    const qsizetype last = qMin(index, m_plan.matches.size() - 1);
    for (qsizetype at = m_cards.size(); at <= last; ++at) {
        auto* card = new PlanCard(
            m_plan.matches.at(at),
            [this, at](const std::optional<QString>& id) { chooseCandidate(at, id); },
            m_cardColumn);
        // The stretch stays last, so the cards sit at the top of a short plan.
        m_cardLayout->insertWidget(m_cardLayout->count() - 1, card);
        m_cards.append(card);
        if (card->picker() != nullptr) {
            m_lastPicker = card->picker();
        }
    }
    // The pickers come first, so the sheet opens on the first of them; the buttons follow.
    focusInOrder({m_lastPicker, m_backButton, m_selectButton});
}

void CapturePlanView::buildCardsInView() {
    if (m_cards.size() >= m_plan.matches.size()) {
        return;
    }
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // A column that fits the viewport has maximum 0, so it counts as near the end too.
    if (bar->maximum() - bar->value() <= m_scroll->viewport()->height()) {
        buildCardsThrough(m_cards.size() + cardBatch - 1);
    }
}

// matchIndex was captured when the card was made, so matches must not be reordered or removed
// while cards exist. A nullopt candidateID withdraws the choice and the summary no longer counts
// the match.
void CapturePlanView::chooseCandidate(qsizetype matchIndex,
                                      const std::optional<QString>& candidateID) {
    CaptureMatch& match = m_plan.matches[matchIndex];
    match.resolvedID = candidateID;
    m_cards.at(matchIndex)->showMatch(match);
    refreshSummary();
    refreshSelectButton();
}

// The same test as in refreshSelectButton, so the two must change together.
void CapturePlanView::confirm() {
    if (m_plan.isReady() && !m_store.busy()) {
        m_store.selectPlan(m_plan);
    }
}

void CapturePlanView::refreshSummary() {
    const auto resolved =
        std::count_if(m_plan.matches.cbegin(), m_plan.matches.cend(),
                      [](const CaptureMatch& match) { return match.resolvedID.has_value(); });
    m_summary->setText(localized(
        "{0}件中、{1}件の対象を確認できました。見つからない名前はリストで修正するか、写真ソフトの表示範囲を確認してください。",
        m_plan.matches.size(), static_cast<qsizetype>(resolved)));
}

void CapturePlanView::refreshSelectButton() {
    m_selectButton->setEnabled(m_plan.isReady() && !m_store.busy());
}

void CapturePlanView::refreshMarkingText() {
    const CaptureMarkingSettings settings = m_store.markingSettings();
    // Marks are announced when automatic marking is on and there is a rating or a colour to apply;
    // automatic with neither reads as no change.
    if (settings.automatic && (settings.rating || settings.color)) {
        m_markingText->setText(localized("{0}を付けます。{1}", settings.markingSummary(),
                                         settings.preserveExisting
                                             ? localized("既存の評価は残します。")
                                             : localized("既存の評価も変更します。")));
    } else {
        m_markingText->setText(localized("星・カラータグは変更しません。"));
    }
}

void CapturePlanView::retranslate() {
    m_title->setText(localized("{0}の対象を確認", displayName(m_plan.editor)));
    m_backButton->setText(withoutMnemonic(localized("リストに戻る")));
    m_selectButton->setText(withoutMnemonic(localized("{0}枚を選択", m_plan.names.size())));
    // Runs to the number of cards built, which can be smaller than the number of matches.
    for (qsizetype at = 0; at < m_cards.size(); ++at) {
        m_cards.at(at)->showMatch(m_plan.matches.at(at));
    }
    refreshSummary();
    refreshSelectButton();
    refreshMarkingText();
}

}  // namespace korvane
