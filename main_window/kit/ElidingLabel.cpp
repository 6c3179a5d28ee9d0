#include "main_window/kit/ElidingLabel.h"

#include <QPainter>
#include <QtMath>

#include "main_window/kit/KitFonts.h"

namespace korvane {

namespace {

// Line breaks and tabs would be drawn as boxes or break the single line.
QString oneLine(QString text) {
    for (QChar& character : text) {
        if (character == QLatin1Char('\n') || character == QLatin1Char('\r') ||
            character == QLatin1Char('\t') || character == QChar::LineSeparator ||
            character == QChar::ParagraphSeparator) {
            character = QLatin1Char(' ');
        }
    }
    return text;
}

}  // namespace

ElidingLabel::ElidingLabel(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidingLabel::setText(const QString& text) {
    if (m_text == text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QString ElidingLabel::shownText() const {
    return fontMetrics().elidedText(oneLine(m_text), Qt::ElideRight, contentsRect().width());
}

QSize ElidingLabel::sizeHint() const {
    // Rounded up: the whole-pixel advance can fall short of the laid-out text by a fraction,
    // and then the text is cut although its full width was asked for.
    const int width = qCeil(QFontMetricsF(font()).horizontalAdvance(oneLine(m_text))) + 1;
    return {width + frameWidth() * 2, minimumSizeHint().height()};
}

QSize ElidingLabel::minimumSizeHint() const {
    return {0, lineHeight(font(), m_text) + frameWidth() * 2};
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownText());
}

}  // namespace korvane
