#include "main_window/TitleRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/WindowActions.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/TextTones.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int productSymbolSize = 28;

QToolButton* actionButton(QAction* action, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    // The button shows the action and calls it; the key stays the action's alone.
    button->setDefaultAction(action);
    return button;
}

}  // namespace

TitleRow::TitleRow(WorkspaceStore& store, const WindowActions& actions, QWidget* parent)
    : QWidget(parent),
      m_symbol(new QLabel(this)),
      m_name(new QLabel(this)),
      m_subtitle(new QLabel(this)),
      m_settingsButton(new QToolButton(this)) {
    setObjectName(QStringLiteral("titleRow"));
    m_name->setObjectName(QStringLiteral("productName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(kitFont(TextStyle::headline, font()));
    m_subtitle->setObjectName(QStringLiteral("productSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setFont(kitFont(TextStyle::caption, font()));
    setTextTone(m_subtitle, TextTone::secondary);

    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_settingsButton->setIconSize(QSize(16, 16));
    // The gear sets the sheet itself: "設定…" in the menu holds Ctrl+, and stays enabled while
    // busy, whereas this button is disabled with its row.
    connect(m_settingsButton, &QToolButton::clicked, &store,
            [&store] { store.setSheet(AppSheet::settings); });

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(m_name);
    names->addWidget(m_subtitle);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(28, 18, 28, 18);
    layout->setSpacing(12);
    layout->addWidget(m_symbol);
    layout->addLayout(names);
    layout->addStretch(1);
    layout->addWidget(actionButton(actions.action(WindowAction::openList), "openListButton", this));
    layout->addWidget(actionButton(actions.action(WindowAction::newList), "newListButton", this));
    layout->addWidget(m_settingsButton);

    paintSymbols();
    retranslate();
}

void TitleRow::retranslate() {
    m_name->setText(localized("コルヴァーネ"));
    m_subtitle->setText(localized("戻ってきたセレクトを、いつもの作業へ。"));
    m_settingsButton->setToolTip(localized("設定とバックアップ"));
    m_settingsButton->setAccessibleName(localized("設定とバックアップ"));
}

void TitleRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        paintSymbols();
    }
}

void TitleRow::paintSymbols() {
    const QColor ink = kitColor(ColorRole::primaryText, palette());
    m_symbol->setPixmap(kitIcon(Symbol::checklist, ink)
                            .pixmap(QSize(productSymbolSize, productSymbolSize),
                                    isEnabled() ? QIcon::Normal : QIcon::Disabled));
    m_settingsButton->setIcon(kitIcon(Symbol::gearshape, ink));
}

}  // namespace korvane
