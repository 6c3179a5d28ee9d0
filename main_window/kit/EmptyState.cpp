#include "main_window/kit/EmptyState.h"

#include <QEvent>
#include <QVBoxLayout>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/TextTones.h"

namespace korvane {

namespace {

constexpr int symbolSize = 44;

QLabel* centredPlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

EmptyState::EmptyState(Symbol symbol, QWidget* parent)
    : QWidget(parent),
      m_symbol(symbol),
      m_symbolLabel(new QLabel(this)),
      m_titleLabel(centredPlainLabel(this)),
      m_descriptionLabel(centredPlainLabel(this)) {
    m_symbolLabel->setAlignment(Qt::AlignHCenter);
    m_titleLabel->setObjectName(QStringLiteral("emptyStateTitle"));
    m_titleLabel->setFont(kitFont(TextStyle::title2, font()));
    m_descriptionLabel->setFont(kitFont(TextStyle::body, font()));
    setTextTone(m_descriptionLabel, TextTone::secondary);
    m_descriptionLabel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addStretch(1);
    layout->addWidget(m_symbolLabel);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_descriptionLabel);
    layout->addStretch(1);
    paintSymbol();
}

void EmptyState::setTitle(const QString& title) {
    m_titleLabel->setText(title);
}

QString EmptyState::title() const {
    return m_titleLabel->text();
}

void EmptyState::setDescription(const QString& description) {
    m_descriptionLabel->setText(description);
    m_descriptionLabel->setVisible(!description.isEmpty());
}

void EmptyState::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        paintSymbol();
    }
}

void EmptyState::paintSymbol() {
    m_symbolLabel->setPixmap(
        kitPixmap(m_symbol, symbolSize, kitColor(ColorRole::secondaryText, palette())));
}

}  // namespace korvane
