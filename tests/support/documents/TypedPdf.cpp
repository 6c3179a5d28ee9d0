#include "tests/support/documents/TypedPdf.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace korvane::test {

QByteArray typedPdf(const std::vector<QStringList>& pages, const TypedPdfLayout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(layout.resolution);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(layout.pointSize);
    painter.setFont(font);
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            writer.newPage();
        }
        for (int line = 0; line < pages[page].size(); ++line) {
            painter.drawText(layout.left, layout.firstBaseline + line * layout.lineStep,
                             pages[page][line]);
        }
    }
    painter.end();
    return bytes;
}

}  // namespace korvane::test
