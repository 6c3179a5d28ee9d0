#include "tests/import/JpxFixtures.h"

#include <QtEndian>

namespace korvane::test {

namespace {

QByteArray u16(quint32 value) {
    QByteArray bytes(2, '\0');
    qToBigEndian(static_cast<quint16>(value), bytes.data());
    return bytes;
}

QByteArray u32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray u64(quint64 value) {
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

}  // namespace

QByteArray jpxCodestream(quint32 width, quint32 height, int components, quint32 xOffset,
                         quint32 yOffset) {
    QByteArray siz = u16(0) + u32(width + xOffset) + u32(height + yOffset) + u32(xOffset) +
                     u32(yOffset) + u32(width) + u32(height) + u32(xOffset) + u32(yOffset) +
                     u16(static_cast<quint32>(components));
    for (int component = 0; component < components; ++component) {
        siz += QByteArray("\x07\x01\x01", 3);  // 8 bits, unsigned, not subsampled
    }
    return QByteArray("\xff\x4f\xff\x51", 4) + u16(static_cast<quint32>(siz.size() + 2)) + siz +
           QByteArray("\xff\xd9", 2);
}

QByteArray jp2Box(const char* type, const QByteArray& content, BoxLength length) {
    switch (length) {
        case BoxLength::plain:
            return u32(static_cast<quint32>(content.size() + 8)) + type + content;
        case BoxLength::extended:
            return u32(1) + type + u64(static_cast<quint64>(content.size() + 16)) + content;
        case BoxLength::toEnd:
            return u32(0) + type + content;
    }
    return {};
}

QByteArray jp2File(const QByteArray& codestream, BoxLength codestreamLength) {
    const QByteArray signature = jp2Box("jP  ", QByteArray("\x0d\x0a\x87\x0a", 4));
    const QByteArray fileType = jp2Box("ftyp", "jp2 " + u32(0) + "jp2 ");
    const QByteArray imageHeader =
        jp2Box("ihdr", u32(100) + u32(100) + u16(3) + QByteArray("\x07\x07\x00\x00", 4));
    const QByteArray colour = jp2Box("colr", QByteArray("\x01\x00\x00", 3) + u32(16));
    return signature + fileType + jp2Box("jp2h", imageHeader + colour) +
           jp2Box("jp2c", codestream, codestreamLength);
}

}  // namespace korvane::test
