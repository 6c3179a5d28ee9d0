#include <optional>

#include <gtest/gtest.h>

#include "import/JpxSize.h"
#include "tests/import/JpxFixtures.h"

namespace korvane {
namespace {

using test::BoxLength;
using test::jp2Box;
using test::jp2File;
using test::jpxCodestream;

std::optional<JpxSize> sizeIn(const QByteArray& bytes, qsizetype piece) {
    JpxSizeReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const QByteArray part = bytes.mid(at, piece);
        if (reader.feed(reinterpret_cast<const unsigned char*>(part.constData()),
                        static_cast<size_t>(part.size())) != JpxSizeReader::Progress::needMore) {
            break;
        }
    }
    reader.finish();
    return reader.size();
}

QByteArray signatureAndType() {
    return jp2Box("jP  ", QByteArray("\x0d\x0a\x87\x0a", 4)) + jp2Box("ftyp", "jp2 ");
}

TEST(JpxSize, ReadsTheCodestreamsOwnSizeInEveryForm) {
    const QByteArray honest = jpxCodestream(640, 480);
    const QByteArray huge = jpxCodestream(20000, 20000, 4);
    const JpxSize vga{640, 480, 3};
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<JpxSize> size;
    } cases[] = {
        {"a raw codestream", honest, vga},
        {"a raw codestream with image offsets", jpxCodestream(640, 480, 1, 60, 7),
         JpxSize{640, 480, 1}},
        {"a lying size, read as written", huge, JpxSize{20000, 20000, 4}},
        {"a JP2 file", jp2File(honest), vga},
        {"a codestream box of 64-bit length", jp2File(honest, BoxLength::extended), vga},
        {"a codestream box to the end", jp2File(honest, BoxLength::toEnd), vga},
        {"a 64-bit box skipped before the codestream",
         signatureAndType() + jp2Box("xml ", QByteArray(5000, 'x'), BoxLength::extended) +
             jp2Box("jp2c", honest),
         vga},
        {"an empty box skipped", signatureAndType() + jp2Box("free", {}) + jp2Box("jp2c", honest),
         vga},
        {"garbage", QByteArray("not an image at all, just text"), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
        {"a JPEG", QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11), std::nullopt},
        {"a raw codestream cut inside SIZ", honest.left(30), std::nullopt},
        {"SOC without SIZ", QByteArray("\xff\x4f\xff\x52", 4) + honest.mid(4), std::nullopt},
        {"a JP2 file cut in the codestream box", jp2File(honest).chopped(honest.size() - 10),
         std::nullopt},
        {"a wrong signature",
         QByteArray("\x00\x00\x00\x0cjP  \x0d\x0a\x87\x0b", 12) + jp2Box("jp2c", honest),
         std::nullopt},
        {"a box shorter than its header",
         signatureAndType() + QByteArray("\x00\x00\x00\x05jp2c", 8) + honest, std::nullopt},
        {"a 64-bit length shorter than its header",
         signatureAndType() + QByteArray("\x00\x00\x00\x01jp2c", 8) +
             QByteArray("\x00\x00\x00\x00\x00\x00\x00\x0a", 8) + honest,
         std::nullopt},
        {"a box longer than the data",
         signatureAndType() + jp2Box("xml ", QByteArray(100, 'x')).left(50), std::nullopt},
        {"another box to the end, no codestream",
         signatureAndType() + jp2Box("xml ", honest, BoxLength::toEnd), std::nullopt},
        {"a codestream box too short for SIZ", signatureAndType() + jp2Box("jp2c", honest.left(20)),
         std::nullopt},
        {"an empty image", jpxCodestream(0, 480), std::nullopt},
        {"no components", jpxCodestream(640, 480, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : {qsizetype{1}, qsizetype{5}, qsizetype{1} << 20}) {
            EXPECT_EQ(sizeIn(c.bytes, piece), c.size) << c.what << ", in pieces of " << piece;
        }
    }
}

TEST(JpxSize, StopsAtTheSizeAndGivesUpOnAnEndlessHeader) {
    JpxSizeReader reader;
    const QByteArray bytes = jpxCodestream(640, 480) + QByteArray(1000, '\0');
    EXPECT_EQ(reader.feed(reinterpret_cast<const unsigned char*>(bytes.constData()), 42),
              JpxSizeReader::Progress::found)
        << "no byte past SIZ is needed";

    // A box claiming gigabytes before any codestream is not read to its end.
    JpxSizeReader endless;
    const QByteArray start =
        signatureAndType() + QByteArray("\x00\x00\x00\x01xml \x00\x00\x00\x10\x00\x00\x00\x00", 16);
    endless.feed(reinterpret_cast<const unsigned char*>(start.constData()),
                 static_cast<size_t>(start.size()));
    const QByteArray chunk(1 << 20, 'x');
    JpxSizeReader::Progress progress = JpxSizeReader::Progress::needMore;
    int chunks = 0;
    while (progress == JpxSizeReader::Progress::needMore && chunks < 100) {
        progress = endless.feed(reinterpret_cast<const unsigned char*>(chunk.constData()),
                                static_cast<size_t>(chunk.size()));
        ++chunks;
    }
    EXPECT_EQ(progress, JpxSizeReader::Progress::malformed);
    EXPECT_LE(chunks, 33);
}

}  // namespace
}  // namespace korvane
