#include "files/ImageLoading.h"

#include <functional>

#include <gtest/gtest.h>
#include <zlib.h>
#include <QBuffer>
#include <QColor>
#include <QImageWriter>

#include "platform/Preferences.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "tests/support/ImportTestSupport.h"
#include "tests/support/documents/ImageFiles.h"

namespace korvane {
namespace {

const QString tooLarge =
    QStringLiteral("画像が大きすぎます。6,000万画素以内・各辺2万ピクセル以内で指定してください。");
const QString unreadable = QStringLiteral("対応する画像を読み取れません。");
const QString undecodable = QStringLiteral("画像を展開できません。");

using test::encodeHeic;
using test::failureOf;

void appendBigEndian(QByteArray& bytes, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xff));
    }
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    appendBigEndian(png,
                    static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                               static_cast<uInt>(typed.size()))));
}

enum class PngPixels { corrupt, gray, rgb };

// A PNG of one dark colour, written row by row so that even 60 million pixels cost little
// memory. With corrupt pixels it is a header only: enough for the size, never decodable.
QByteArray makePng(quint32 width, quint32 height, PngPixels pixels) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.append('\x08');                                      // bit depth
    header.append(pixels == PngPixels::rgb ? '\x02' : '\x00');  // colour type
    header.append(QByteArray(3, '\0'));                         // compression, filter, interlace
    appendChunk(png, "IHDR", header);
    if (pixels == PngPixels::corrupt) {
        appendChunk(png, "IDAT", QByteArray("\x78\x9c\xff\xff\xff\xff not deflate", 20));
    } else {
        const int channels = pixels == PngPixels::rgb ? 3 : 1;
        QByteArray row(1 + qsizetype(width) * channels, '\x20');
        row[0] = '\0';  // no filter
        z_stream stream{};
        deflateInit(&stream, 1);
        QByteArray compressed;
        QByteArray out(1 << 16, '\0');
        for (quint32 y = 0; y <= height; ++y) {
            const bool last = y == height;
            stream.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
            stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
            do {
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = static_cast<uInt>(out.size());
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                compressed.append(out.constData(), out.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        appendChunk(png, "IDAT", compressed);
    }
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// Left half red, right half blue.
QImage twoColours(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return image;
}

// An Exif segment holding only the orientation tag, placed right after the JPEG's start marker.
QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation) {
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    tiff.append("\x00\x01", 2);                          // one entry
    tiff.append("\x01\x12\x00\x03\x00\x00\x00\x01", 8);  // Orientation, SHORT, count 1
    tiff.append(static_cast<char>(orientation >> 8));
    tiff.append(static_cast<char>(orientation & 0xff));
    tiff.append("\x00\x00", 2);
    tiff.append("\x00\x00\x00\x00", 4);  // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    const int length = static_cast<int>(payload.size()) + 2;
    segment.append(static_cast<char>(length >> 8));
    segment.append(static_cast<char>(length & 0xff));
    segment.append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

bool isReddish(QRgb pixel) {
    return qRed(pixel) > 180 && qBlue(pixel) < 80;
}
bool isBluish(QRgb pixel) {
    return qBlue(pixel) > 180 && qRed(pixel) < 80;
}

class ImageLoading : public ::testing::Test {
protected:
    void SetUp() override {
        standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                        QStringLiteral("ja"));
    }
};

TEST_F(ImageLoading, RefusesPixelSizesPastEachLimitFromTheHeaderAlone) {
    const struct {
        quint32 width;
        quint32 height;
    } cases[] = {{20'001, 10}, {10, 20'001}, {10'000, 6'001}, {6'001, 10'000}, {20'000, 3'001}};
    for (const auto& c : cases) {
        // Header-only files: had they been decoded, the failure would be another one.
        EXPECT_EQ(failureOf([&] {
                      ImportService::loadImage(makePng(c.width, c.height, PngPixels::corrupt));
                  }),
                  tooLarge)
            << c.width << " x " << c.height;
    }
}

TEST_F(ImageLoading, DecodesImagesExactlyAtTheLimitsIntoSixThousandPixels) {
    const struct {
        quint32 width;
        quint32 height;
        PngPixels pixels;
        QSize decoded;
    } cases[] = {
        // 240 MB as 32-bit pixels: more than Qt's default allocation limit lets through.
        {20'000, 3'000, PngPixels::rgb, QSize(6'000, 900)},
        {6'000, 10'000, PngPixels::gray, QSize(3'600, 6'000)},
        {6'000, 1, PngPixels::gray, QSize(6'000, 1)},
        {1, 1, PngPixels::gray, QSize(1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QImage image = ImportService::loadImage(makePng(c.width, c.height, c.pixels));
        EXPECT_EQ(image.size(), c.decoded);
    }

    QImage wide(20'000, 3'000, QImage::Format_Grayscale8);
    wide.fill(90);
    const QImage fromJpeg = ImportService::loadImage(encode(wide, "jpeg", 50));
    EXPECT_EQ(fromJpeg.size(), QSize(6'000, 900));
}

TEST_F(ImageLoading, RefusesWhatIsNoImageOrCannotBeDecoded) {
    EXPECT_EQ(failureOf([] { ImportService::loadImage(QByteArray()); }), unreadable);
    EXPECT_EQ(failureOf([] { ImportService::loadImage("%PDF-1.7\nnot an image"); }), unreadable);
    EXPECT_EQ(failureOf([] { ImportService::loadImage(makePng(0, 10, PngPixels::corrupt)); }),
              unreadable);
    EXPECT_EQ(failureOf([] { ImportService::loadImage(makePng(40, 20, PngPixels::corrupt)); }),
              undecodable);
    // Formats an image plugin knows that no list image comes in: a drawing and a raw bitmap.
    const QByteArray drawing =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"60\">"
        "<rect width=\"80\" height=\"60\"/></svg>";
    EXPECT_EQ(failureOf([&] { ImportService::loadImage(drawing); }), unreadable);
    EXPECT_EQ(failureOf([] { ImportService::loadImage(encode(twoColours(8, 8), "ppm", 95)); }),
              unreadable);
}

TEST_F(ImageLoading, AppliesTheOrientationOfTheFile) {
    const QByteArray plain = encode(twoColours(40, 20), "jpeg", 95);
    const QImage upright = ImportService::loadImage(plain);
    ASSERT_EQ(upright.size(), QSize(40, 20));
    EXPECT_TRUE(isReddish(upright.pixel(5, 10)));

    // Orientation 6: the stored picture is shown turned a quarter clockwise, its left side on top.
    const QImage turned = ImportService::loadImage(withExifOrientation(plain, 6));
    ASSERT_EQ(turned.size(), QSize(20, 40));
    EXPECT_TRUE(isReddish(turned.pixel(10, 5)));
    EXPECT_TRUE(isBluish(turned.pixel(10, 35)));
}

TEST_F(ImageLoading, ReadsTheFormatsSelectsComeIn) {
    const QImage source = twoColours(64, 32);
    for (const char* format : {"png", "jpeg", "bmp", "tiff", "webp"}) {
        SCOPED_TRACE(format);
        const QImage image = ImportService::loadImage(encode(source, format, 95));
        ASSERT_EQ(image.size(), QSize(64, 32));
        EXPECT_TRUE(isReddish(image.pixel(8, 16)));
        EXPECT_TRUE(isBluish(image.pixel(56, 16)));
    }

    const QByteArray heic = encodeHeic(source);
    ASSERT_FALSE(heic.isEmpty()) << "libheif has no HEVC encoder here";
    const QImage image = ImportService::loadImage(heic);
    ASSERT_EQ(image.size(), QSize(64, 32));
    EXPECT_TRUE(isReddish(image.pixel(8, 16)));
    EXPECT_TRUE(isBluish(image.pixel(56, 16)));
    const QString truncated =
        failureOf([&] { ImportService::loadImage(heic.left(heic.size() / 2)); });
    EXPECT_TRUE(truncated == unreadable || truncated == undecodable) << truncated.toStdString();
}

}  // namespace
}  // namespace korvane
