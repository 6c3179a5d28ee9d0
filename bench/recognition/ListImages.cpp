#include "bench/recognition/ListImages.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include "tests/support/documents/RandomNames.h"

namespace korvane::bench {

namespace {

QString cameraName(std::mt19937& random) {
    static const char* prefixes[] = {"IMG_", "DSC_", "DSCF", "_DSC", "DSC", "P"};
    std::uniform_int_distribution<int> pick(0, 5);
    const QString prefix = QString::fromLatin1(prefixes[pick(random)]);
    const int digits = prefix == "P" ? 7 : prefix == "DSC" ? 5 : 4;
    std::uniform_int_distribution<int> digit(0, 9);
    QString name = prefix;
    for (int i = 0; i < digits; ++i) {
        name += QChar('0' + digit(random));
    }
    return name;
}

}  // namespace

GeneratedList generateList(NameProfile profile, bool japanese, int lineCount,
                           std::mt19937& random) {
    const auto name = [&] {
        return profile == NameProfile::camera ? cameraName(random) : test::randomDateName(random);
    };
    static const char* latinAround[] = {"%1",     "%1 %2",        "- %1",
                                        "%1, %2", "Selected: %1", "%1 (1st)"};
    static const char* japaneseAround[] = {"%1 をお願いします", "写真 %1",        "%1、%2 の2枚",
                                           "候補：%1",          "%1（修正あり）", "追加 %1 %2"};
    const char* const* forms = japanese ? japaneseAround : latinAround;
    std::uniform_int_distribution<int> pick(0, 5);
    GeneratedList list;
    list.lines.append(japanese ? QString::fromUtf8("セレクトのご連絡") : QStringLiteral("Selects"));
    for (int i = 0; i < lineCount; ++i) {
        const QString form = QString::fromUtf8(forms[pick(random)]);
        const QString first = name();
        QString line = form;
        line.replace(QStringLiteral("%1"), first);
        list.names.append(first);
        if (form.contains(QStringLiteral("%2"))) {
            const QString second = name();
            line.replace(QStringLiteral("%2"), second);
            list.names.append(second);
        }
        list.lines.append(line);
    }
    return list;
}

QImage renderList(const QStringList& lines, const ListLook& look) {
    QFont font(look.family);
    font.setPixelSize(look.textHeight);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const int step = look.textHeight * 2;
    QImage image(width + 2 * look.textHeight, step * (static_cast<int>(lines.size()) + 1),
                 QImage::Format_RGB32);
    image.fill(look.dark ? QColor(32, 33, 36) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(look.dark ? QColor(232, 234, 237) : QColor(20, 20, 20));
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(look.textHeight, step * (i + 1), lines[i]);
    }
    painter.end();
    return image;
}

QByteArray degraded(const QImage& image, double degrees, int quality) {
    const QTransform turn = QTransform().rotate(degrees);
    const QRect bounds = turn.mapRect(image.rect());
    QImage turned(bounds.size(), QImage::Format_RGB32);
    turned.fill(image.pixelColor(0, 0));
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-bounds.topLeft());
    painter.setTransform(turn, true);
    painter.drawImage(0, 0, image);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    turned.save(&buffer, "JPEG", quality);
    return bytes;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace korvane::bench
