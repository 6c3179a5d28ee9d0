#include "main_window/kit/SegmentedControl.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/TextTones.h"

namespace korvane {

namespace {

constexpr qreal outerRadius = 7;
constexpr int inset = 2;

// One segment: its text centred, a raised fill when chosen.
class Segment final : public QAbstractButton {
public:
    explicit Segment(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // The line and two pixels above and below it: inside the frame, as tall as a push button.
        return {fontMetrics().horizontalAdvance(text()) + 20, lineHeight(font(), text()) + 4};
    }
    QSize minimumSizeHint() const override { return {20, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colors = palette();
        if (isChecked()) {
            const QRectF fill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(QPen(kitColor(ColorRole::separator, colors), 1));
            painter.setBrush(kitColor(ColorRole::controlBackground, colors));
            painter.drawRoundedRect(fill, outerRadius - inset, outerRadius - inset);
        } else if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kitColor(ColorRole::separator, colors));
            painter.drawRoundedRect(rect(), outerRadius - inset, outerRadius - inset);
        }
        painter.setPen(toneColor(TextTone::primary, colors, colorGroupOf(*this)));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8));
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
};

}  // namespace

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
    m_group.setExclusive(true);
    connect(&m_group, &QButtonGroup::idClicked, this, &SegmentedControl::activated);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SegmentedControl::setTitles(const QStringList& titles) {
    const int chosen = currentIndex();
    while (m_segments.size() > titles.size()) {
        QAbstractButton* last = m_segments.takeLast();
        m_group.removeButton(last);
        delete last;
    }
    while (m_segments.size() < titles.size()) {
        auto* segment = new Segment(this);
        segment->setFont(kitFont(TextStyle::body, font()));
        m_group.addButton(segment, static_cast<int>(m_segments.size()));
        layout()->addWidget(segment);
        m_segments.append(segment);
    }
    for (qsizetype index = 0; index < titles.size(); ++index) {
        m_segments.at(index)->setText(titles.at(index));
        m_segments.at(index)->setAccessibleName(titles.at(index));
    }
    setCurrentIndex(chosen);
}

QStringList SegmentedControl::titles() const {
    QStringList titles;
    for (const QAbstractButton* segment : m_segments) {
        titles.append(segment->text());
    }
    return titles;
}

int SegmentedControl::currentIndex() const {
    return m_group.checkedId();
}

void SegmentedControl::setCurrentIndex(int index) {
    if (index < 0 || index >= m_segments.size()) {
        return;
    }
    m_segments.at(index)->setChecked(true);
}

QAbstractButton* SegmentedControl::segment(int index) const {
    return index >= 0 && index < m_segments.size() ? m_segments.at(index) : nullptr;
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kitColor(ColorRole::separator, palette()));
    painter.drawRoundedRect(rect(), outerRadius, outerRadius);
}

}  // namespace korvane
