/*
 * Draws one match as a rounded card and, for the kinds that leave a choice, offers the candidates
 * in a picker. The constructor fixes the name and whether a picker exists; showMatch() then
 * refreshes the caption and the entries from the match it is given. A choice travels out through
 * m_choose, and the card stores no copy of it, so what it shows next depends on the following
 * showMatch() call.
 */
#include "main_window/sheets/PlanCard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "main_window/kit/KitColors.h"
#include "main_window/sheets/SheetParts.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr qreal cardRadius = 8;

bool offersChoice(CaptureMatchKind kind) {
    return kind == CaptureMatchKind::ambiguous || kind == CaptureMatchKind::multipleVariants;
}

}  // namespace

PlanCard::PlanCard(const CaptureMatch& match, Choose choose, QWidget* parent)
    : QWidget(parent),
      m_name(plainLabel("planCardName", TextStyle::body, this)),
      m_caption(plainLabel("planCardCaption", TextStyle::caption, this)),
      m_choose(std::move(choose)) {
    setObjectName(QStringLiteral("planCard"));
    m_name->setFont(monospacedBody());
    m_name->setText(match.name);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_name, 1);
    header->addWidget(m_caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(header);

    // Decided once for the card's lifetime: showMatch() neither adds nor removes the picker, even
    // if it is given a match of another kind.
    if (offersChoice(match.kind)) {
        m_pickerLabel = plainLabel("planCardPickerLabel", TextStyle::body, this);
        m_picker = new QComboBox(this);
        m_picker->setObjectName(QStringLiteral("planCardPicker"));
        m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Only the photographer's choice writes into the plan; refilling the labels never does.
        connect(m_picker, &QComboBox::activated, this, [this](int index) {
            const QVariant id = m_picker->itemData(index);
            // The prompt at index 0 has no item data, so picking it passes an empty optional,
            // which tells the plan that nothing is chosen.
            m_choose(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
        });
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(m_pickerLabel);
        row->addWidget(m_picker);
        row->addStretch(1);
        layout->addLayout(row);
    }
    showMatch(match);
}

void PlanCard::showMatch(const CaptureMatch& match) {
    // A resolved match shows the neutral caption even when its kind is one that offers a choice;
    // the kind's own message appears only while no photo is settled.
    if (match.resolvedID) {
        m_caption->setText(localized("対象を確認"));
        setTextTone(m_caption, TextTone::secondary);
    } else {
        m_caption->setText(message(match.kind));
        setTextTone(m_caption, TextTone::orange);
    }
    if (m_picker != nullptr) {
        m_pickerLabel->setText(localized("選択する写真"));
        fillPicker(match);
    }
}

// Starts from the prompt and selects the resolved candidate if it is among the visible ones;
// otherwise index 0 stays selected.
void PlanCard::fillPicker(const CaptureMatch& match) {
    const QSignalBlocker blocker(m_picker);
    m_picker->clear();
    m_picker->addItem(localized("選んでください"));
    int chosen = 0;
    for (const CaptureVariant& candidate : match.candidates) {
        if (!candidate.visible) {
            continue;
        }
        m_picker->addItem(candidate.variantDetail(), candidate.id);
        if (match.resolvedID == candidate.id) {
            // Hidden candidates take no entry, so the index comes from the picker's count. With
            // three candidates, the second hidden and the third resolved, the entries are the
            // prompt, the first and the third, giving 3 - 1 = 2.
            chosen = m_picker->count() - 1;
        }
    }
    m_picker->setCurrentIndex(chosen);
}

void PlanCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour is looked up from the palette at each paint, so a repaint after a palette change
    // uses the new one.
    painter.setBrush(kitColor(ColorRole::controlBackground, palette()));
    painter.drawRoundedRect(QRectF(rect()), cardRadius, cardRadius);
}

}  // namespace korvane
