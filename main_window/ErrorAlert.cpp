#include "main_window/ErrorAlert.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/KitFonts.h"
#include "main_window/kit/Retranslation.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr int alertWidth = 400;

}  // namespace

ErrorAlert::ErrorAlert(std::function<void()> close, QWidget* parent)
    : SheetPanel(parent),
      m_title(new QLabel(this)),
      m_message(new QLabel(this)),
      m_closeButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("errorAlert"));
    m_title->setObjectName(QStringLiteral("alertTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(kitFont(TextStyle::headline, font()));
    m_title->setAlignment(Qt::AlignHCenter);
    m_message->setObjectName(QStringLiteral("alertMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setFont(kitFont(TextStyle::callout, font()));
    m_closeButton->setObjectName(QStringLiteral("alertCloseButton"));
    m_closeButton->setMinimumWidth(120);
    connect(m_closeButton, &QPushButton::clicked, this, std::move(close));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 20, 22, 18);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setFixedWidth(alertWidth);

    setCancelButton(m_closeButton);
    setDefaultButton(m_closeButton);
    retranslate();
}

void ErrorAlert::setMessage(const QString& message) {
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    adjustSize();
}

void ErrorAlert::retranslate() {
    m_title->setText(localized("確認してください"));
    m_closeButton->setText(withoutMnemonic(localized("閉じる")));
}

}  // namespace korvane
