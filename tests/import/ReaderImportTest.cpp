#include <csignal>

#include <gtest/gtest.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

#include "import/reader/ReaderImport.h"
#include "import/recognition/TextRecognizer.h"
#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "tests/import/ComparableImport.h"
#include "tests/import/HostileFiles.h"
#include "tests/import/ImportTestFiles.h"
#include "tests/import/ReaderTestSupport.h"
#include "tests/support/TestFolders.h"
#include "tests/support/documents/ImageFiles.h"
#include "tests/support/documents/Jpegs.h"
#include "tests/support/documents/TypedPdf.h"
#include "tests/support/import/ScriptedRecognizer.h"

namespace korvane {
namespace {

using std::chrono::milliseconds;
using test::childProcesses;
using test::page;
using test::script;
using test::settings;
using test::unreadable;

qint64 peakMemoryKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.simplified().split(' ').value(1).toLongLong();
        }
    }
    return 0;
}

using test::scriptedReader;
using test::writeFileUrl;

const auto encoded = test::encodedImage;

const auto failureOf = test::importFailureOf;

TEST(ReaderImport, GivesWhatTheImportInThisProcessGives) {
    const NamingRule rule;
    const std::vector<QStringList> pages = {
        {"_0928_0001", "_0928_0002"}, {"_0928_0003"}, {"_0928_0004"}, {"_0928_0005"}};
    const QUrl pdf = writeFileUrl("Selects.pdf", test::typedPdf(pages));
    const QUrl image =
        writeFileUrl("mail.png", encoded(QImage(300, 200, QImage::Format_RGB32), "png"));
    const QUrl text = writeFileUrl("list.txt", "_0928_0009\n");
    // Page 3's recognition sees one name more than its text, which adds it with a notice.
    const std::vector<QStringList> recognised = {
        {"_0928_0001", "_0928_0002"}, {"_0928_0003"}, {"_0928_0004", "_0928_0006"}, {"_0928_0005"}};

    test::ScriptedRecognizer recognizer;
    QJsonObject pagesScript;
    for (int index = 0; index < 4; ++index) {
        recognizer.answer(test::observationsOfLines(recognised[index]));
        // The first page finishes last.
        pagesScript.insert(QStringLiteral("0:%1").arg(index),
                           page(recognised[index], index == 0 ? 800 : 0));
    }
    recognizer.answer(test::observationsOfLines({"_0928_0007 _0928_0008"}));
    pagesScript.insert("1:0", page({"_0928_0007 _0928_0008"}));
    script(pagesScript);

    const QList<QUrl> items = {pdf, image, text};
    const ImportResult inProcess = ImportService::importItems(items, rule, false, {}, &recognizer);
    const ImportResult pooled =
        ImportService::importItemsInReaders(items, rule, false, settings(scriptedReader()));

    EXPECT_EQ(inProcess.entries.size(), 9);
    EXPECT_EQ(inProcess.sources[0].notices.size(), 2) << "the page notice and the caution";
    EXPECT_TRUE(test::comparable(pooled) == test::comparable(inProcess));
    EXPECT_TRUE(childProcesses().isEmpty());
}

TEST(ReaderImport, ReportsTheFirstFailureInItemAndPageOrder) {
    const QUrl tenPages =
        writeFileUrl("ten.pdf", test::typedPdf(std::vector<QStringList>(10, {"x"})));
    const QUrl badText = writeFileUrl("bad.txt", "\xff\xfe\xfd\x80");
    const QUrl image =
        writeFileUrl("list.png", encoded(QImage(50, 50, QImage::Format_RGB32), "png"));
    const QString badEncoding =
        localized("テキストの文字コードを読めません。UTF-8で保存して取り込んでください。");
    const auto pageCannotOpen = [](int page) {
        return localized("PDFの{0}ページ目を開けません。", page);
    };
    const struct {
        const char* what;
        QList<QUrl> items;
        QJsonObject pages;
        QString message;
    } cases[] = {
        {"page 3 fails late, page 7 at once",
         {tenPages},
         {{"0:2", page({}, 800, "app")}, {"0:6", page({}, 0, "app")}},
         pageCannotOpen(3)},
        {"a reader failure of item 1 before the text of item 2",
         {tenPages, badText},
         {{"0:1", page({}, 500, "app")}},
         pageCannotOpen(2)},
        {"the text of item 2 before a reader failure of item 3",
         {tenPages, badText, image},
         {{"0:0", page({}, 300)}, {"2:0", page({}, 0, "app")}},
         badEncoding},
        {"a reader that crashes on page 4 of item 1, before the text of item 2",
         {tenPages, badText},
         {{"0:3", page({}, 300, "crash")}},
         unreadable("ten.pdf")},
        {"garbage from a reader",
         {image},
         {{"0:0", page({}, 0, "garbage")}},
         unreadable("list.png")},
        {"a reader that spins past its processor deadline",
         {image},
         {{"0:0", page({}, 0, "spin")}},
         unreadable("list.png")},
    };
    for (const auto& c : cases) {
        script(c.pages);
        EXPECT_EQ(failureOf([&] {
                      ImportService::importItemsInReaders(c.items, NamingRule{}, false,
                                                          settings(scriptedReader()));
                  }),
                  c.message)
            << c.what;
        EXPECT_TRUE(childProcesses().isEmpty()) << c.what;
    }

    // A recognition error keeps its type across the process boundary.
    script({{"0:0", page({}, 0, "recognition")}});
    EXPECT_THROW(ImportService::importItemsInReaders({image}, NamingRule{}, false,
                                                     settings(scriptedReader())),
                 RecognitionError);
}

TEST(ReaderImport, CancelKillsAReaderStuckInOneCall) {
    const QUrl image =
        writeFileUrl("list.png", encoded(QImage(50, 50, QImage::Format_RGB32), "png"));
    script({{"0:0", page({}, 0, "spin")}});
    ImportService::ReaderSettings slow = settings(scriptedReader());
    slow.pageProcessorDeadline = milliseconds(60000);
    slow.pageWallDeadline = milliseconds(60000);
    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 cancelledAt = -1;
    const auto isCancelled = [&] {
        if (cancelledAt < 0 && sinceStart.elapsed() > 1500) {
            cancelledAt = sinceStart.elapsed();
        }
        return cancelledAt >= 0;
    };
    EXPECT_THROW(
        ImportService::importItemsInReaders({image}, NamingRule{}, false, slow, isCancelled),
        TaskCancelled);
    EXPECT_LT(sinceStart.elapsed() - cancelledAt, 1000);
    EXPECT_TRUE(childProcesses().isEmpty());
}

TEST(ReaderImport, AReaderKilledFromOutsideEndsTheImportWithTheMessage) {
    const QUrl image =
        writeFileUrl("list.png", encoded(QImage(50, 50, QImage::Format_RGB32), "png"));
    script({{"0:0", page({}, 0, "hang")}});
    ImportService::ReaderSettings patient = settings(scriptedReader());
    patient.pageWallDeadline = milliseconds(60000);
    QElapsedTimer sinceStart;
    sinceStart.start();
    const auto killReaders = [&] {
        if (sinceStart.elapsed() > 500) {
            for (const qint64 pid : childProcesses()) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            }
        }
        return false;
    };
    EXPECT_EQ(failureOf([&] {
                  ImportService::importItemsInReaders({image}, NamingRule{}, false, patient,
                                                      killReaders);
              }),
              unreadable("list.png"));
    EXPECT_LT(sinceStart.elapsed(), 10000);
}

TEST(ReaderImport, AReaderThatCannotStartPassesItsSystemError) {
    const QUrl image =
        writeFileUrl("list.png", encoded(QImage(50, 50, QImage::Format_RGB32), "png"));
    try {
        ImportService::importItemsInReaders({image}, NamingRule{}, false,
                                            settings("/nonexistent/korvane-reader"));
        ADD_FAILURE() << "no failure";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.errorNumber(), ENOENT);
    }
}

// How a hostile file ends.
enum class Refusal {
    deadline,    // a reader passes its deadline: the file could not be read
    pdfOpen,     // the PDF does not open
    tooComplex,  // a page's images or structure are past the limits
    undecodable  // the image cannot be decoded
};

struct HostileCase {
    const char* name;
    std::function<QByteArray()> bytes;
    Refusal refusal;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

QString messageOf(Refusal refusal, const QString& name) {
    switch (refusal) {
        case Refusal::deadline:
            return unreadable(name);
        case Refusal::pdfOpen:
            return localized("PDFを開けません。パスワードのないPDFを指定してください。");
        case Refusal::tooComplex:
            return localized(
                "PDF内の画像が大きすぎるか、ページの構造が複雑すぎます。サイズを小さくして取り込んでください。");
        case Refusal::undecodable:
            return localized("画像を展開できません。");
    }
    return {};
}

TEST_P(HostileFile, EndsWithinItsDeadlineWithItsMessage) {
    const HostileCase& hostile = GetParam();
    const QUrl file = writeFileUrl(QString::fromUtf8(hostile.name), hostile.bytes());
    const qint64 memoryBefore = peakMemoryKilobytes();
    const QString expected = messageOf(hostile.refusal, QString::fromUtf8(hostile.name));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(failureOf([&] {
                  ImportService::importItemsInReaders(
                      {file}, NamingRule{}, false, settings(QStringLiteral(KORVANE_READER_PATH)));
              }),
              expected);
    EXPECT_LT(timer.elapsed(), 3000 + 10000);
    EXPECT_TRUE(childProcesses().isEmpty());
    EXPECT_LT(peakMemoryKilobytes() - memoryBefore, 100 * 1024) << "the parent stays flat";

    // The cheap checks refuse the same in this process, where nothing else would stop them.
    if (hostile.refusal != Refusal::deadline) {
        test::ScriptedRecognizer recognizer;
        EXPECT_EQ(failureOf([&] {
                      ImportService::importItems({file}, NamingRule{}, false, {}, &recognizer);
                  }),
                  expected);
    }
}

// Its dictionary says 100 x 100.
QByteArray lying(test::JpxForm form) {
    return test::jpxImagePdf(form, 20000);
}

INSTANTIATE_TEST_SUITE_P(
    ReaderImport, HostileFile,
    ::testing::Values(
        HostileCase{"self-listing.pdf", test::selfListingPageTree, Refusal::pdfOpen},
        HostileCase{"page-loop.pdf", test::pageTreeLoop, Refusal::pdfOpen},
        HostileCase{"self-drawing.pdf", test::selfDrawingForm, Refusal::tooComplex},
        HostileCase{"form-chain.pdf", [] { return test::formChain(20); }, Refusal::tooComplex},
        HostileCase{"million-draws.pdf", [] { return test::formDrawnTimes(1000000); },
                    Refusal::tooComplex},
        HostileCase{"huge-content.pdf", [] { return test::flateContent(64LL * 1024 * 1024); },
                    Refusal::tooComplex},
        HostileCase{"self-painting.pdf", test::selfPaintingPattern, Refusal::tooComplex},
        HostileCase{"jpx-boxes.pdf", [] { return lying(test::JpxForm::jp2Boxes); },
                    Refusal::tooComplex},
        HostileCase{"jpx-codestream.pdf", [] { return lying(test::JpxForm::codestream); },
                    Refusal::tooComplex},
        HostileCase{"jpx-flate.pdf", [] { return lying(test::JpxForm::flateFirst); },
                    Refusal::tooComplex},
        HostileCase{"jpx-mask.pdf", [] { return lying(test::JpxForm::softMask); },
                    Refusal::tooComplex},
        HostileCase{"scans-101.jpg", [] { return test::jpegWithScans(101); }, Refusal::undecodable},
        HostileCase{"scans-10000.jpg", [] { return test::jpegWithScans(10000, true); },
                    Refusal::undecodable}),
    [](const auto& info) {
        QString name = QString::fromUtf8(info.param.name);
        return name.replace('-', '_').replace('.', '_').toStdString();
    });

class LegitimateFile : public ::testing::TestWithParam<int> {};

// Big but ordinary files read under the readers' limits, recognition scripted.
TEST_P(LegitimateFile, IsReadUnderTheLimits) {
    script({});
    QUrl file;
    switch (GetParam()) {
        case 0: {
            QImage photo(10000, 6000, QImage::Format_RGB32);
            photo.fill(Qt::darkGreen);
            file = writeFileUrl("photo.jpg", encoded(photo, "jpeg"));
            break;
        }
        case 1: {
            QImage deep(6000, 4000, QImage::Format_RGBA64);
            deep.fill(QColor(200, 180, 160));
            file = writeFileUrl("deep.png", encoded(deep, "png"));
            break;
        }
        default: {
            std::vector<QStringList> pages;
            for (int i = 0; i < 150; ++i) {
                pages.push_back({QStringLiteral("_0928_%1").arg(i + 1, 4, 10, QLatin1Char('0'))});
            }
            file = writeFileUrl("long.pdf", test::typedPdf(pages));
            break;
        }
    }
    ImportService::ReaderSettings roomy = settings(scriptedReader());
    roomy.pageWallDeadline = milliseconds(60000);
    roomy.pageProcessorDeadline = milliseconds(60000);
    const ImportResult result =
        ImportService::importItemsInReaders({file}, NamingRule{}, false, roomy);
    ASSERT_EQ(result.sources.size(), 1);
    if (GetParam() == 2) {
        EXPECT_EQ(result.entries.size(), 150);
    }
}

INSTANTIATE_TEST_SUITE_P(ReaderImport, LegitimateFile, ::testing::Values(0, 1, 2),
                         [](const auto& info) {
                             return std::string(info.param == 0   ? "JpegOf60Megapixels"
                                                : info.param == 1 ? "PngOf16BitChannels"
                                                                  : "PdfOf150Pages");
                         });

}  // namespace
}  // namespace korvane
