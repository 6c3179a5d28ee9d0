#include "main_window/WindowStatusBar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "main_window/kit/BusyIndicator.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/Retranslation.h"
#include "platform/Desktop.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int barHeight = 36;

}  // namespace

WindowStatusBar::WindowStatusBar(WorkspaceStore& store, std::shared_ptr<Desktop> desktop,
                                 QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_desktop(std::move(desktop)),
      m_progress(new BusyIndicator(this)),
      m_text(new ElidingLabel(this)),
      m_updateLink(new QPushButton(this)) {
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(barHeight);
    setFont(kitFont(TextStyle::caption, font()));

    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_text->setObjectName(QStringLiteral("statusText"));

    m_updateLink->setObjectName(QStringLiteral("updateLink"));
    m_updateLink->setFlat(true);
    m_updateLink->setCursor(Qt::PointingHandCursor);
    m_updateLink->setFocusPolicy(Qt::TabFocus);
    m_updateLink->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont linkFont = kitFont(TextStyle::caption, font());
    linkFont.setWeight(QFont::Medium);
    m_updateLink->setFont(linkFont);
    connect(m_updateLink, &QPushButton::clicked, this, [this] {
        if (m_update) {
            m_desktop->openUrl(m_update->downloadURL);
        }
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(28, 0, 28, 0);
    layout->setSpacing(12);
    layout->addWidget(m_progress);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_updateLink);

    for (auto signal : {&WorkspaceStore::busyChanged, &WorkspaceStore::progressChanged,
                        &WorkspaceStore::statusChanged}) {
        connect(&store, signal, this, &WindowStatusBar::refresh);
    }
    setAvailableUpdate(std::nullopt);
    refresh();
}

void WindowStatusBar::setAvailableUpdate(const std::optional<PellumUpdate>& update) {
    m_update = update;
    m_updateLink->setVisible(update.has_value());
    retranslate();
}

void WindowStatusBar::retranslate() {
    if (m_update) {
        m_updateLink->setText(
            withoutMnemonic(localized("アップデートがあります（Ver.{0}）", m_update->version)));
    } else {
        m_updateLink->setText(QString());
    }
    m_updateLink->setToolTip(localized("新版のZIPをダウンロード"));
    QPalette red = m_updateLink->palette();
    red.setColor(QPalette::ButtonText, kitColor(ColorRole::red, palette()));
    m_updateLink->setPalette(red);
}

void WindowStatusBar::refresh() {
    const bool busy = m_store.busy();
    m_progress->setVisible(busy);
    // The store has localised both texts already; they are shown as they are.
    m_text->setText(busy ? m_store.progress() : m_store.status());
}

void WindowStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kitColor(ColorRole::controlBackground, palette()));
}

}  // namespace korvane
