/*
 * Runs whole imports and compares the message each ends with. A scripted double gives answers out
 * of bounds or out of place, the real reader gets files it must reject, and a made-up control
 * group tells a reader killed for memory from one that died otherwise. A case's script must be
 * written before its import starts, because the double takes its answers from there.
 */
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "import/PdfPages.h"
#include "import/reader/ReaderImport.h"
#include "import/reader/ReaderProtocol.h"
#include "records/Localization.h"
#include "tests/import/ImportTestFiles.h"
#include "tests/import/ReaderTestSupport.h"
#include "tests/support/TestFolders.h"
#include "tests/support/documents/ImageFiles.h"
#include "tests/support/documents/TypedPdf.h"
#include "tests/support/import/ScriptedRecognizer.h"

// The import against a reader that lies: whatever it answers, the import ends with a message of
// its own and keeps no more than its bounds.
namespace korvane {
namespace {

using test::childProcesses;
using test::unreadable;
using test::writeFileUrl;

constexpr int mebibyte = 1024 * 1024;

// Under this key the double takes the values as the raw answers to give, in place of pages listed
// by item and number.
QJsonObject fakeReader(const QJsonObject& answers) {
    return {{"fake", answers}};
}

QUrl image() {
    return writeFileUrl("list.png",
                        test::encodedImage(QImage(20, 20, QImage::Format_RGB32), "png"));
}

// The fake reader never looks at the bytes.
QUrl pdf() {
    return writeFileUrl("fake.pdf", "%PDF-1.4 not read");
}

// Needs an earlier call to test::script, which also creates the link that scriptedReader names.
QString failureOf(const QUrl& item) {
    return test::importFailureOf([&] {
        ImportService::importItemsInReaders({item}, NamingRule{}, false,
                                            test::settings(test::scriptedReader()));
    });
}

TEST(UntrustedReader, EndsWithTheImportsOwnMessage) {
    const QString pageOneCannotOpen = localized("PDFの{0}ページ目を開けません。", 1);
    const QString tooComplex = localized(
        "PDF内の画像が大きすぎるか、ページの構造が複雑すぎます。サイズを小さくして取り込んでください。");
    // The page cases go just over a page's bound, while the import cases stay within it and add
    // up: 20000 records on each of 21 pages make 420000. The far page number is 2 to the 62nd,
    // which a JSON double holds exactly. Failure numbers count pages from 0: kind 4 with number 0
    // is worded as page 1, but with number 5 in a PDF of two pages it lies outside the job and the
    // whole answer is refused.
    const struct {
        const char* what;
        bool pdf;
        QJsonObject script;
        QString message;
    } cases[] = {
        {"too many records on a page", false, fakeReader({{"records", 20001}}),
         unreadable("list.png")},
        {"too much text on a page", false, fakeReader({{"records", 5}, {"text", mebibyte}}),
         unreadable("list.png")},
        {"too many records in the import", true, fakeReader({{"pages", 21}, {"records", 20000}}),
         unreadable("fake.pdf")},
        {"too much text in the import", true,
         fakeReader({{"pages", 9}, {"records", 4}, {"text", mebibyte}}), unreadable("fake.pdf")},
        {"a page number below the job's", false, fakeReader({{"page", -5}}),
         unreadable("list.png")},
        {"a page number far above it", false, fakeReader({{"page", 4611686018427387904.0}}),
         unreadable("list.png")},
        {"records on another page of the PDF", true, fakeReader({{"pages", 2}, {"page", 2}}),
         unreadable("fake.pdf")},
        {"a notice on an image", false, fakeReader({{"notices", QJsonArray{"Call us"}}}),
         unreadable("list.png")},
        {"a failure of a kind the import does not know", false, fakeReader({{"kind", 200}}),
         unreadable("list.png")},
        {"a failure of a page outside the job", true,
         fakeReader({{"pages", 2}, {"kind", 4}, {"number", 5}}), unreadable("fake.pdf")},
        {"a recognition failure the engine never gives", false,
         fakeReader({{"kind", 10}, {"number", 99}}), unreadable("list.png")},
        {"a preview's page sizes for an image", false, fakeReader({{"preview", "sizes"}}),
         unreadable("list.png")},
        {"a preview's pixels for a PDF page", true, fakeReader({{"preview", "image"}}),
         unreadable("fake.pdf")},
        {"a failure with a text of the reader's own",
         false,
         {{"0:0", test::page({}, 0, "foreign")}},
         unreadable("list.png")},
        {"a cancellation the reader claims",
         false,
         {{"0:0", test::page({}, 0, "cancelled")}},
         unreadable("list.png")},
        {"a failure of the job's page, worded here", true, fakeReader({{"kind", 4}, {"number", 0}}),
         pageOneCannotOpen},
        {"a failure of a known kind, worded here", true, fakeReader({{"kind", 5}}), tooComplex},
    };
    for (const auto& c : cases) {
        test::script(c.script);
        EXPECT_EQ(failureOf(c.pdf ? pdf() : image()), c.message) << c.what;
        // However the import ends, it must leave no reader process behind.
        EXPECT_TRUE(childProcesses().isEmpty()) << c.what;
    }
}

// The messages a real reader reports by kind come out as the import in this process words them.
TEST(UntrustedReader, AReadersOwnFailuresKeepTheirMessages) {
    // The limits are crossed by one: 151 pages against 150, and a side of 20001 pixels against
    // 20000. That image is one pixel high, far below the limit on total pixels, so the side alone
    // causes the failure.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"not-a.pdf", "hello",
         localized("PDFを開けません。パスワードのないPDFを指定してください。")},
        {"long.pdf", test::typedPdf(std::vector<QStringList>(151, {"x"})),
         localized("PDFは150ページ以内で指定してください。")},
        {"not-an-image.png", "hello", localized("対応する画像を読み取れません。")},
        {"wide.png", test::encodedImage(QImage(20001, 1, QImage::Format_Mono), "png"),
         localized("画像が大きすぎます。6,000万画素以内・各辺2万ピクセル以内で指定してください。")},
    };
    for (const auto& c : cases) {
        const QUrl file = writeFileUrl(QString::fromUtf8(c.name), c.bytes);
        EXPECT_EQ(test::importFailureOf([&] {
                      ImportService::importItemsInReaders(
                          {file}, NamingRule{}, false,
                          test::settings(QStringLiteral(KORVANE_READER_PATH)));
                  }),
                  c.message)
            << c.name;
        // The same file is imported again without a reader process, and has to fail with the same
        // words.
        test::ScriptedRecognizer recognizer;
        EXPECT_EQ(test::importFailureOf([&] {
                      ImportService::importItems({file}, NamingRule{}, false, {}, &recognizer);
                  }),
                  c.message)
            << c.name << " in this process";
    }
}

TEST(UntrustedReader, APagesNoticeIsWordedByTheImport) {
    test::script(fakeReader({{"pages", 2}, {"notices", QJsonArray{"Call +1 555 0100 now"}}}));
    const ImportResult result = ImportService::importItemsInReaders(
        {pdf()}, NamingRule{}, false, test::settings(test::scriptedReader()));
    // Stops here if there is no source, as the next line takes the first one.
    ASSERT_EQ(result.sources.size(), 1);
    const QStringList notices = result.sources[0].notices;
    // Other notices may follow, so just the first two are compared, one for each page in order.
    // The last check covers them all: no part of the reader's own text may come through.
    ASSERT_GE(notices.size(), 2);
    EXPECT_EQ(notices.mid(0, 2),
              (QStringList{ImportService::pageNotice(1), ImportService::pageNotice(2)}));
    EXPECT_FALSE(notices.join('\n').contains("555"));
}

// A tree laid out as the root file system, whose control group counts the processes the
// kernel killed for memory.
class MemoryKills {
public:
    explicit MemoryKills(const QString& name) : m_name(name) {
        // The group's path is joined to the mount point, which puts its counters in
        // sys/fs/cgroup/app.scope under the root.
        test::writeTestFile(m_name + "/proc/self/cgroup", "0::/app.scope\n");
        test::writeTestFile(m_name + "/proc/self/mountinfo",
                            "30 25 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n");
        count(0);
    }
    QString root() const { return test::testPath(m_name); }
    // Replaces the whole file with a new total; it does not add to the old one. The one argument
    // fills all three places: count(1) gives max 1, oom 1 and oom_kill 1.
    void count(int kills) {
        test::writeTestFile(
            m_name + "/sys/fs/cgroup/app.scope/memory.events",
            QStringLiteral("low 0\nhigh 0\nmax %1\noom %1\noom_kill %1\n").arg(kills).toUtf8());
    }

private:
    QString m_name;
};

TEST(UntrustedReader, AReaderTheSystemKilledForMemorySaysSo) {
    const QString outOfMemory = localized(
        "「{0}」を読み取る途中でメモリが足りなくなりました。ほかのアプリを終了するか、ファイルを分けて取り込んでください。",
        "list.png");
    // The memory message needs two things: the reader was killed by something other than the
    // import, and the group's count rose. Each of the last two cases lacks one of them.
    const struct {
        const char* what;
        const char* failure;
        bool counted;
        QString message;
    } cases[] = {
        {"killed while the group counted a kill", "killed", true, outOfMemory},
        {"killed with no kill counted", "killed", false, unreadable("list.png")},
        {"killed by the import at its deadline", "hang", true, unreadable("list.png")},
    };
    int tree = 0;
    for (const auto& c : cases) {
        // A new folder for each case, so that its count starts at 0 whatever the case before
        // wrote.
        MemoryKills kills(QStringLiteral("groups%1").arg(++tree));
        ImportService::ReaderSettings settings = test::settings(test::scriptedReader());
        settings.controlGroupRoot = kills.root();
        // Longer than the one second the double waits, so a reader scripted to be killed dies
        // before the deadline, and just the hanging one reaches it.
        settings.pageWallDeadline = std::chrono::milliseconds(1500);
        // The reader waits a second after its job has come, and the count rises in that time.
        test::script({{"0:0", test::page({}, 1000, c.failure)}});
        bool counted = false;
        // Raises the count once, and not before a reader process exists, so that the kill falls
        // within the reader's life and not before its start.
        const auto countOnceTheReaderRuns = [&] {
            if (c.counted && !counted && !childProcesses().isEmpty()) {
                kills.count(1);
                counted = true;
            }
            return false;
        };
        EXPECT_EQ(test::importFailureOf([&] {
                      ImportService::importItemsInReaders({image()}, NamingRule{}, false, settings,
                                                          countOnceTheReaderRuns);
                  }),
                  c.message)
            << c.what;
        EXPECT_TRUE(childProcesses().isEmpty()) << c.what;
    }
}

}  // namespace
}  // namespace korvane
