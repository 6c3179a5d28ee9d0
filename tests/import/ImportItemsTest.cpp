#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>

#include "import/ImportItems.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "tests/import/ImportTestFiles.h"
#include "tests/import/PdfFixtures.h"
#include "tests/support/TestFolders.h"
#include "tests/support/documents/TypedPdf.h"
#include "tests/support/import/ScriptedRecognizer.h"

namespace korvane {
namespace {

using test::PdfBuilder;
using test::writeTestFile;

QUrl fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path);
}

QUrl writeFile(const QString& name, const QByteArray& bytes) {
    return test::writeFileUrl(name, bytes);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Joined, so that a failure shows them.
std::string names(const ImportResult& result) {
    QStringList list;
    for (const NameEntry& entry : result.entries) {
        list.append(entry.name);
    }
    return list.join(' ').toStdString();
}

QStringList recordTexts(const SelectionSource& source) {
    QStringList list;
    for (const TextRecord& record : source.records) {
        list.append(record.text);
    }
    return list;
}

QString failureOf(const std::function<void()>& run) {
    return test::importFailureOf(run);
}

QString noNames() {
    return localized(
        "この形式でファイル名を認識できませんでした。ファイル名の設定を確認するか、手動で追加してください。");
}

TEST(ImportItems, EndToEndEachKindOfSource) {
    const NamingRule rule;  // the date rule
    const QUrl typed =
        writeFile("Selects.pdf", test::typedPdf({{"Selects", "_0928_0001", "_0928_0002"}}));
    const QUrl scanned = writeFile(
        "scan.pdf",
        test::scannedPdf(test::listImage({"_0928_0003", "_0928_0004"}, 40, QSize(1654, 2339))));
    const QUrl screenshot =
        writeFile("mail.png", png(test::listImage({"Hello,", "_0928_0005 _0928_0006"}, 24)));
    const QUrl csv = writeFile("list.csv", "name,stars\r\n_0928_0007,5\r\n");
    const QUrl shiftJis = writeFile("memo.txt", "\x8e\xca\x90\x5e \x87\x40 _0928_0008\n");
    writeTestFile("Returned/b.JPG", "not opened");
    writeTestFile("Returned/a.jpg", "not opened");
    writeTestFile("Returned/c.CR3", "raw");
    const QUrl folder = fileUrl(test::testPath("Returned"));

    const ImportResult result = ImportService::importItems(
        {typed, scanned, screenshot, csv, shiftJis, folder}, rule, false);

    ASSERT_EQ(result.sources.size(), 6);
    const QStringList kinds = {"pdf", "pdf", "image", "text", "text", "folder"};
    const QStringList labels = {"Selects.pdf", "scan.pdf", "mail.png",
                                "list.csv",    "memo.txt", "Returned"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(result.sources[i].kind, kinds[i]);
        EXPECT_EQ(result.sources[i].label, labels[i]);
    }
    EXPECT_EQ(names(result),
              "_0928_0001 _0928_0002 _0928_0003 _0928_0004 _0928_0005 _0928_0006 _0928_0007 "
              "_0928_0008 a b");

    const QString pdfCaution = localized(
        "文字認識は名前の読み違い・読み落としが起こります。元のPDFと枚数も見比べてください。");
    EXPECT_EQ(result.sources[0].notices, QStringList{pdfCaution}) << "the readings agree";
    EXPECT_EQ(result.sources[1].notices, QStringList{pdfCaution});
    EXPECT_EQ(
        result.sources[2].notices,
        QStringList{localized(
            "文字認識は名前の読み違い・読み落としが起こります。元の画像と枚数も見比べてください。")});
    EXPECT_EQ(recordTexts(result.sources[3]),
              (QStringList{"name,stars", "", "_0928_0007,5", "", ""}));
    EXPECT_EQ(result.sources[4].originalText, QString::fromUtf8("写真 ① _0928_0008\n"));
    EXPECT_EQ(recordTexts(result.sources[5]), (QStringList{"a.jpg", "b.JPG"}));

    // Recognised names need review; names of typed text and of files are sure.
    for (const NameEntry& entry : result.entries) {
        const bool recognised =
            entry.sourceID == result.sources[1].id || entry.sourceID == result.sources[2].id;
        EXPECT_EQ(entry.needsReview, recognised) << entry.name.toStdString();
    }
    // Every file that was read is kept; the folder is not.
    EXPECT_EQ(result.attachments.size(), 5);
    EXPECT_FALSE(result.attachments.contains(result.sources[5].id));
    EXPECT_EQ(result.attachments.value(result.sources[3].id).fileExtension, "csv");
    EXPECT_EQ(result.attachments.value(result.sources[3].id).bytes,
              QByteArray("name,stars\r\n_0928_0007,5\r\n"));
}

TEST(ImportItems, DroppedJpegFilesBecomeOneSourceOfNames) {
    test::ScriptedRecognizer recognizer;
    const QUrl first = writeFile("IMG_0001.JPG", "x");
    const QUrl pdf = writeFile("report.PDF", test::typedPdf({{"IMG_0003"}}));
    const QUrl second = writeFile("IMG_0002.jpeg", "x");
    NamingRule camera;
    camera.profile = NameProfile::camera;

    const ImportResult dropped =
        ImportService::importItems({first, pdf, second}, camera, true, {}, &recognizer);
    ASSERT_EQ(dropped.sources.size(), 2);
    EXPECT_EQ(dropped.sources[0].label, "JPEG");
    EXPECT_EQ(dropped.sources[0].kind, "jpeg");
    EXPECT_EQ(recordTexts(dropped.sources[0]), (QStringList{"IMG_0001.JPG", "IMG_0002.jpeg"}));
    EXPECT_TRUE(dropped.sources[0].records[0].authoritative);
    EXPECT_EQ(dropped.sources[1].kind, "pdf");
    EXPECT_EQ(names(dropped), "IMG_0001 IMG_0002 IMG_0003");
    EXPECT_FALSE(dropped.attachments.contains(dropped.sources[0].id));
    EXPECT_EQ(dropped.attachments.value(dropped.sources[1].id).fileExtension, "PDF");

    // Chosen in a panel, a JPEG is a picture of a list.
    test::ScriptedRecognizer panelRecognizer;
    const QUrl jpeg = writeFile("list.jpg", [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        test::listImage({"IMG_0009"}, 20).save(&buffer, "JPEG");
        return bytes;
    }());
    panelRecognizer.answer({test::observation(0.1, 0.5, 0.5, 0.2, "IMG_0009")});
    const ImportResult chosen =
        ImportService::importItems({jpeg}, camera, false, {}, &panelRecognizer);
    ASSERT_EQ(chosen.sources.size(), 1);
    EXPECT_EQ(chosen.sources[0].kind, "image");
    EXPECT_EQ(names(chosen), "IMG_0009");
}

TEST(ImportItems, ASourceWithoutNamesGetsTheNoticeAndTheImportGoesOn) {
    const QUrl empty = writeFile("empty.txt", "");
    const QUrl list = writeFile("list.txt", "_0928_0001");
    const ImportResult result = ImportService::importItems({empty, list}, NamingRule{}, false);
    ASSERT_EQ(result.sources.size(), 2);
    EXPECT_EQ(recordTexts(result.sources[0]), QStringList{""});
    EXPECT_EQ(result.sources[0].notices, QStringList{noNames()});
    EXPECT_TRUE(result.sources[1].notices.isEmpty());
    EXPECT_EQ(names(result), "_0928_0001");
}

TEST(ImportItems, RefusesWholeImportsBeyondTheirLimits) {
    const NamingRule rule;
    test::ScriptedRecognizer recognizer;
    const auto run = [&](const QList<QUrl>& items, bool dropped) {
        return failureOf(
            [&] { ImportService::importItems(items, rule, dropped, {}, &recognizer); });
    };
    const QUrl text = writeFile("a.txt", "_0928_0001");
    QList<QUrl> thirty(30, text);
    QList<QUrl> thirtyOne(31, text);
    QList<QUrl> jpegsAndThirtyOne = thirtyOne;
    for (int i = 0; i < 40; ++i) {
        jpegsAndThirtyOne.prepend(writeFile(QString("IMG_%1.jpg").arg(i), "x"));
    }
    QList<QUrl> jpegsAndThirty = jpegsAndThirtyOne.mid(0, 70);

    writeTestFile("raws/a.CR3", "raw");
    ::symlink(qPrintable(test::testPath("a.txt")), qPrintable(test::testPath("link.jpg")));
    QFile big(test::testPath("big.txt"));
    big.open(QIODevice::WriteOnly);
    big.resize(8000001);
    big.close();
    PdfBuilder locked;
    locked.addPage(595, 842, nullptr);
    PdfBuilder long_;
    for (int i = 0; i < 151; ++i) {
        long_.addPage(595, 842, nullptr);
    }

    const QString tooMany = localized("一度に30ファイルまで追加できます。");
    const QString cannotOpen =
        localized("PDFを開けません。パスワードのないPDFを指定してください。");
    struct Case {
        const char* name;
        QList<QUrl> items;
        bool dropped;
        QString expected;
    };
    const Case cases[] = {
        {"no items", {}, true, tooMany},
        {"thirty from a panel", thirty, false, QString()},
        {"thirty-one from a panel", thirtyOne, false, tooMany},
        {"forty dropped JPEGs and thirty files", jpegsAndThirty, true, QString()},
        {"forty dropped JPEGs and thirty-one files", jpegsAndThirtyOne, true, tooMany},
        {"not a local file",
         {QUrl("https://example.com/a.pdf")},
         false,
         platformWording(PlatformText::fileOnThisComputer)},
        {"a dropped JPEG that is a link",
         {fileUrl(test::testPath("link.jpg"))},
         true,
         localized("ファイルを安全に開けません。リンクではなく元のファイルを指定してください。")},
        {"a folder without JPEGs",
         {fileUrl(test::testPath("raws"))},
         false,
         localized("「{0}」にJPEGがありません。", QString("raws"))},
        {"a text file above 8,000,000 bytes",
         {fileUrl(test::testPath("big.txt"))},
         false,
         localized("ファイルが読み込み上限を超えています。")},
        {"a text in neither encoding",
         {writeFile("bad.txt", "\x82\xa0\xff")},
         false,
         localized("テキストの文字コードを読めません。UTF-8で保存して取り込んでください。")},
        {"not a PDF", {writeFile("bad.pdf", "%PDF-1.4 nothing")}, false, cannotOpen},
        {"a locked PDF", {writeFile("locked.pdf", locked.bytes("secret"))}, false, cannotOpen},
        {"151 pages",
         {writeFile("long.pdf", long_.bytes())},
         false,
         localized("PDFは150ページ以内で指定してください。")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.items, c.dropped), c.expected) << c.name;
    }
    EXPECT_TRUE(recognizer.calls().empty()) << "no page was read";
}

TEST(ImportItems, CountsTheBytesOfAllFilesRead) {
    // JPEG decoders stop at the end of the image, so padding makes a large but readable file.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    test::listImage({"_0928_0001"}, 12).save(&buffer, "JPEG");
    QList<QUrl> items;
    for (int i = 0; i < 3; ++i) {
        const QString path = writeTestFile(QString("large%1.jpg").arg(i), jpeg);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.resize(140000000);
        items.append(fileUrl(path));
    }
    test::ScriptedRecognizer recognizer;
    EXPECT_EQ(
        failureOf([&] { ImportService::importItems(items, NamingRule{}, false, {}, &recognizer); }),
        localized("一度に取り込むファイルは合計350MB以内で指定してください。"));
    EXPECT_EQ(recognizer.calls().size(), 2u) << "the third file fails before it is decoded";
}

TEST(ImportItems, StopsWhenTheTaskIsCancelled) {
    const QUrl text = writeFile("a.txt", "_0928_0001");
    int asked = 0;
    const auto cancelSecond = [&asked] { return ++asked > 1; };
    EXPECT_THROW(ImportService::importItems({text, text}, NamingRule{}, false, cancelSecond),
                 TaskCancelled);
}

}  // namespace
}  // namespace korvane
