/*
 * Shows a long statement in a scrolling label above a single close button. The text comes from
 * platformWording() and is set again when the language changes; closing is left to the callback
 * given by the owner.
 */
#include "main_window/settings/PrivacyView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "main_window/kit/Retranslation.h"
#include "main_window/settings/GroupedForm.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"

namespace korvane {

PrivacyView::PrivacyView(LanguageStore& language, std::function<void()> close)
    : m_title(makeTextLabel(TextStyle::title2, TextTone::primary, false, this)),
      m_text(makeTextLabel(TextStyle::body, TextTone::primary, true, this)),
      m_closeButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("sheet.privacy"));
    m_text->setObjectName(QStringLiteral("privacyText"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    setFixedSize(680, 650);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clear of the scroll bar.
    m_text->setContentsMargins(0, 0, 12, 0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("privacyScroll"));
    // Lets the label take the width of the viewport, so the text wraps to it. With the horizontal
    // bar off, a wider label would be cut at the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(m_text);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the background fill on for the widget it takes.
    m_text->setAutoFillBackground(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(20);
    layout->addWidget(m_title);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    // The callback is called without a test, so it must not be empty. The button is also the
    // cancel button, so cancelling the sheet takes the same way out.
    connect(m_closeButton, &QPushButton::clicked, this, std::move(close));
    setCancelButton(m_closeButton);
    retranslate();
    whenLanguageChanges(language, this, [this] { retranslate(); });
}

void PrivacyView::retranslate() {
    m_title->setText(localized("プライバシーについて"));
    m_text->setText(platformWording(PlatformText::privacyStatement));
    m_closeButton->setText(withoutMnemonic(localized("閉じる")));
}

}  // namespace korvane
