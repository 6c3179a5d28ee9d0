#include "main_window/PlaceholderSheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/KitFonts.h"
#include "main_window/kit/Retranslation.h"
#include "records/Localization.h"

namespace korvane {

PlaceholderSheet::PlaceholderSheet(const QString& name, QSize size, const SheetContext& context)
    : m_closeButton(new QPushButton(this)) {
    setObjectName(name);
    setFixedSize(size);
    auto* heading = new QLabel(name, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(kitFont(TextStyle::title2, font()));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(m_closeButton, &QPushButton::clicked, this, context.dismiss);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->addWidget(heading);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setCancelButton(m_closeButton);
    setDefaultButton(m_closeButton);
    retranslate();
    whenLanguageChanges(context.language, this, [this] { retranslate(); });
}

void PlaceholderSheet::retranslate() {
    m_closeButton->setText(withoutMnemonic(localized("閉じる")));
}

}  // namespace korvane
