#include "tests/support/documents/Jpegs.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace korvane::test {

QByteArray jpegWithScans(int scans, bool progressive, QImage::Format format) {
    QImage image(64, 48, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(8, 8, 30, 20, Qt::darkBlue);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    if (scans <= 1) {
        return bytes;
    }
    // The last scan, from its marker to the end-of-image marker.
    const qsizetype start = bytes.lastIndexOf("\xff\xda");
    const qsizetype end = bytes.size() - 2;
    const QByteArray scan = bytes.mid(start, end - start);
    QByteArray repeated = bytes.left(end);
    for (int i = 1; i < scans; ++i) {
        repeated += scan;
    }
    return repeated + "\xff\xd9";
}

}  // namespace korvane::test
