#include <gtest/gtest.h>

#include "import/reader/ReaderImport.h"
#include "tests/import/ComparableImport.h"
#include "tests/import/ImportTestFiles.h"
#include "tests/import/PdfFixtures.h"
#include "tests/import/SystemFontPdf.h"
#include "tests/support/documents/ImageFiles.h"
#include "tests/support/documents/TypedPdf.h"

namespace korvane {
namespace {

ImportResult readThrough(const char* reader, const QList<QUrl>& items) {
    ImportService::ReaderSettings settings;
    settings.readerPath = QString::fromUtf8(reader);
    settings.readers = 2;
    return ImportService::importItemsInReaders(items, NamingRule{}, false, settings);
}

// The wall takes away only what the reader never needs once it has loaded what it needs: every
// kind of file a client sends reads the same behind it, down to the last confidence.
TEST(WalledReader, ReadsEveryKindOfFileAsTheSameReaderWithoutItsWall) {
    const QStringList names = {"_0928_0001", "_0928_0002 IMG_0003.JPG", "_0928_0004"};
    const QImage list = test::listImage(names, 30);
    const QByteArray heic = test::encodeHeic(list);
    ASSERT_FALSE(heic.isEmpty()) << "libheif has no HEVC encoder here";
    const QList<QUrl> items = {
        test::writeFileUrl("typed.pdf", test::typedPdf({names})),
        // No name in its text, so every line its picture is read with comes in: what the
        // system's fonts draw shows.
        test::writeFileUrl("system fonts.pdf",
                           test::pdfInSystemFonts(QStringLiteral("セレクトのご連絡"),
                                                  {"Selected for the album", "Wedding 2024"})),
        test::writeFileUrl("scan.pdf",
                           test::scannedPdf(test::listImage(names, 40, QSize(1240, 1754)))),
        test::writeFileUrl("list.jpg", test::encodedImage(list, "jpeg")),
        test::writeFileUrl("list.png", test::encodedImage(list, "png")),
        test::writeFileUrl("list.tiff", test::encodedImage(list, "tiff")),
        test::writeFileUrl("list.webp", test::encodedImage(list, "webp")),
        test::writeFileUrl("list.heic", heic),
    };

    const ImportResult walled = readThrough(KORVANE_READER_PATH, items);
    const ImportResult unwalled = readThrough(KORVANE_READER_UNWALLED_PATH, items);

    ASSERT_EQ(walled.sources.size(), items.size());
    ASSERT_EQ(unwalled.sources.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::string label = walled.sources[i].label.toStdString();
        EXPECT_FALSE(walled.sources[i].records.isEmpty()) << label;
        EXPECT_TRUE(walled.sources[i].records == unwalled.sources[i].records) << label;
    }
    EXPECT_TRUE(test::comparable(walled) == test::comparable(unwalled));
}

}  // namespace
}  // namespace korvane
