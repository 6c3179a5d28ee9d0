/*
 * Pairs an underlined link that asks the store to present the naming settings with a summary of
 * the current rule; showRule replaces only the summary and retranslate only the link, so a change
 * of language needs both.
 */
#include "main_window/list/NamingRuleLine.h"

#include <QHBoxLayout>

#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/LinkButton.h"
#include "main_window/kit/PlainText.h"
#include "main_window/kit/TextTones.h"
#include "main_window/list/ListTabNames.h"
#include "names/ListSummaries.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

NamingRuleLine::NamingRuleLine(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), m_button(new LinkButton(this)), m_summary(new ElidingLabel(this)) {
    m_button->setObjectName(QString::fromLatin1(list_tab_names::namingRuleButton));
    m_summary->setObjectName(QString::fromLatin1(list_tab_names::namingRuleSummary));
    setFont(kitFont(TextStyle::callout, font()));
    // The underline goes on a copy, so this widget's own font, which its children inherit, stays
    // plain.
    QFont underlined = font();
    underlined.setUnderline(true);
    m_button->setFont(underlined);
    setTextTone(m_summary, TextTone::secondary);
    // The store is the connection's context as well as its target, so the connection ends with it
    // and the captured reference is not used afterwards.
    connect(m_button, &QPushButton::clicked, &store,
            [&store] { store.present(AppSheet::namingSettings); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_button);
    // The summary takes all the spare width.
    layout->addWidget(m_summary, 1);
    retranslate();
}

void NamingRuleLine::showRule(const NamingRule& rule) {
    // The summary is localised by the helper; it is set again with each refresh.
    const QString text = summary(rule);
    m_summary->setText(text);
    m_summary->setToolTip(plainToolTip(text));
}

void NamingRuleLine::retranslate() {
    m_button->setText(localized("ファイル名の設定"));
    m_button->updateGeometry();
}

}  // namespace korvane
