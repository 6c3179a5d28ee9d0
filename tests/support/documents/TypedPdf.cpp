#include "tests/support/documents/TypedPdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace korvane::test {

namespace {

// Draws one piece of a line at its start, with the drawn words it holds as outlines.
class PieceDrawer {
public:
    PieceDrawer(QPainter& painter, const QFont& font, std::vector<DrawnWord> drawnWords)
        : m_painter(painter),
          m_font(font),
          m_metrics(font, painter.device()),
          m_drawnWords(std::move(drawnWords)) {}

    void draw(QPointF start, const QString& piece) {
        QString rest = piece;
        while (!rest.isEmpty()) {
            qsizetype at = -1;
            size_t which = 0;
            for (size_t i = 0; i < m_drawnWords.size(); ++i) {
                const qsizetype found = rest.indexOf(m_drawnWords[i].ink);
                if (found >= 0 && (at < 0 || found < at)) {
                    at = found;
                    which = i;
                }
            }
            if (at < 0) {
                m_painter.drawText(start, rest);
                return;
            }
            const QString before = rest.left(at);
            m_painter.drawText(start, before);
            start.rx() += m_metrics.horizontalAdvance(before);
            const DrawnWord word = m_drawnWords[which];
            m_drawnWords.erase(m_drawnWords.begin() + static_cast<std::ptrdiff_t>(which));
            if (!word.text.isEmpty()) {
                const QPen ink = m_painter.pen();
                m_painter.setPen(Qt::white);
                m_painter.drawText(start, word.text);
                m_painter.setPen(ink);
            }
            QPainterPath outline;
            outline.addText(start, QFont(m_font, m_painter.device()), word.ink);
            m_painter.fillPath(outline, m_painter.pen().color());
            start.rx() += m_metrics.horizontalAdvance(word.ink);
            rest = rest.mid(at + word.ink.size());
        }
    }

private:
    QPainter& m_painter;
    QFont m_font;
    QFontMetricsF m_metrics;
    std::vector<DrawnWord> m_drawnWords;
};

}  // namespace

QByteArray typedPdf(const std::vector<QStringList>& pages, const TypedPdfLayout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(layout.resolution);
    QPainter painter(&writer);
    QFont font(layout.family);
    font.setPointSize(layout.pointSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    PieceDrawer drawer(painter, font, layout.drawnWords);
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            writer.newPage();
        }
        for (int line = 0; line < pages[page].size(); ++line) {
            const int baseline = layout.firstBaseline + line * layout.lineStep;
            const QStringList pieces = pages[page][line].split(QLatin1Char('\t'));
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                const size_t column = static_cast<size_t>(i);
                const int x = column < layout.columns.size() ? layout.columns[column]
                              : i == 0                       ? layout.left
                                                             : -1;
                if (x < 0) {
                    break;
                }
                drawer.draw(QPointF(x, baseline), pieces[i]);
            }
        }
    }
    painter.end();
    return bytes;
}

}  // namespace korvane::test
