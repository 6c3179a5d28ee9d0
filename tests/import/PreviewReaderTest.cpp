/*
 * Starts the preview reader as a child process, asks it for page sizes and then for pages, and
 * checks what comes back and that the child has gone. Documents that cannot be shown go down the
 * same path and must fail before the deadlines run out. The pixel tests instead give
 * previewImageOf a memory file, the sizes claimed for it and the width asked for, and expect an
 * image only when all of these agree. The last test talks to a preview-role process directly, one
 * job frame at a time.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>

#include "import/reader/PreviewJobs.h"
#include "import/reader/PreviewReader.h"
#include "import/reader/ReaderChannel.h"
#include "tests/import/HostileFiles.h"
#include "tests/import/PdfFixtures.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/documents/TypedPdf.h"

namespace korvane::reader {
namespace {

using std::chrono::milliseconds;
using test::childProcesses;

// UnshowableFile adds the open deadline and the page deadline into its own time limit as plain
// numbers, so a change here has to be made there too.
ImportService::ReaderSettings previewSettings() {
    ImportService::ReaderSettings settings;
    settings.readerPath = QStringLiteral(KORVANE_READER_PATH);
    settings.openDeadline = milliseconds(1500);
    settings.pageProcessorDeadline = milliseconds(3000);
    settings.pageWallDeadline = milliseconds(3000);
    return settings;
}

// The kernel puts a zero byte after each argument in this file, the last one included. The result
// is empty when the file cannot be opened, as for a process that has gone.
QByteArray commandLineOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts pixels with a gray value below 96 of 255, so paper and the faint edges of smoothed
// letters add nothing.
int inkIn(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        }
    }
    return dark;
}

TEST(PreviewReader, MeasuresEveryPageAndRendersOneAtTheWidthAsked) {
    const QByteArray pdf = test::typedPdf({{"_0928_0001", "_0928_0002"}, {"_0928_0003"}});
    {
        PreviewReader reader(previewSettings(), pdf);
        const std::optional<QList<QSizeF>> sizes = reader.pageSizes();
        // The length of 10 takes in the nine characters of the option and the zero byte that ends
        // the argument; without it the array would stop before that byte.
        EXPECT_TRUE(commandLineOf(reader.processId()).endsWith(QByteArray("--preview\0", 10)))
            << commandLineOf(reader.processId()).toStdString();
        ASSERT_TRUE(sizes);
        ASSERT_EQ(sizes->size(), 2);
        const QSizeF page = sizes->first();
        EXPECT_GT(page.width(), 100);
        EXPECT_GT(page.height(), page.width());

        // Page indexes count from zero, so 1 is the second page, and 2 further down is one past
        // the end.
        const std::optional<QImage> second = reader.renderPage(1, 400);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->width(), 400);
        EXPECT_NEAR(second->height(), 400 * page.height() / page.width(), 1);
        EXPECT_EQ(second->pixel(2, 2), qRgb(255, 255, 255)) << "the paper is white";
        EXPECT_GT(inkIn(*second), 50) << "the page's line is drawn";
        // The document stays loaded: the first page comes from the same reader.
        EXPECT_TRUE(reader.renderPage(0, 300));
        EXPECT_FALSE(reader.renderPage(2, 300)) << "no such page";
    }
    // Checked outside the inner block, once the reader's destructor has run.
    EXPECT_TRUE(childProcesses().isEmpty());
}

struct Unshowable {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::function<QByteArray()> bytes;
    bool measured;  // the pages are measured, and the first fails to render
};

void PrintTo(const Unshowable& file, std::ostream* out) {
    *out << file.name;
}

class UnshowableFile : public ::testing::TestWithParam<Unshowable> {};

// A file that fails, or passes a limit, ends its reader within the deadline and gives nothing.
TEST_P(UnshowableFile, EndsItsReaderWithinTheDeadline) {
    QElapsedTimer timer;
    timer.start();
    {
        PreviewReader reader(previewSettings(), GetParam().bytes());
        const std::optional<QList<QSizeF>> sizes = reader.pageSizes();
        EXPECT_EQ(sizes.has_value(), GetParam().measured);
        if (sizes) {
            EXPECT_FALSE(reader.renderPage(0, 600));
        }
        // The reader object still exists here, so it was the failure and not the destructor that
        // ended the process.
        EXPECT_EQ(reader.processId(), 0);
    }
    EXPECT_LT(timer.elapsed(), 1500 + 3000);
    EXPECT_TRUE(childProcesses().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    PreviewReader, UnshowableFile,
    ::testing::Values(Unshowable{"text", [] { return QByteArray("_0928_0001\n"); }, false},
                      Unshowable{"self_listing_page_tree", test::selfListingPageTree, false},
                      Unshowable{"self_drawing_form", test::selfDrawingForm, true},
                      Unshowable{"huge_content",
                                 [] { return test::flateContent(64LL * 1024 * 1024); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A memory file holding `bytes`, sealed as a reader seals it or left open to change.
int memoryFile(const QByteArray& bytes, bool sealed) {
    if (sealed) {
        // The duplicate descriptor is taken while the sealed file still exists and stays open
        // after this local object is destroyed.
        const SealedFile file(bytes);
        return ::dup(file.descriptor());
    }
    // Without MFD_ALLOW_SEALING the kernel would create the file with F_SEAL_SEAL already set.
    // This way it carries no seal at all.
    const int descriptor = ::memfd_create("unsealed", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    EXPECT_EQ(::write(descriptor, bytes.constData(), static_cast<size_t>(bytes.size())),
              bytes.size());
    return descriptor;
}

TEST(PreviewPixels, AreCheckedBeforeAnythingReadsThem) {
    QByteArray pixels;
    for (int i = 0; i < 4 * 3; ++i) {
        // In memory the order is blue, green, red, alpha, which is why 10 20 30 is read back as
        // red 30, green 20, blue 10.
        pixels.append("\x10\x20\x30\xff", 4);
    }
    struct Case {
        const char* what;
        PageImage answer;
        QByteArray bytes;
        bool sealed;
        int askedWidth;
        bool shown;
    };
    // An answer holds width, height and bytes per row in its last three numbers; the honest one is
    // 4 x 3 with 16 bytes a row, 48 in all. Most cases break one rule and keep the rest: the tall
    // one has exactly the bytes it claims, and width 3 comes with 48 bytes that match its 16-byte
    // rows, though three pixels need only 12. In the last, 0x40000000 pixels of 4 bytes make 2^32,
    // which wraps to the claimed row size of 0 in 32 bits.
    const Case cases[] = {
        {"honest", {0, 4, 3, 16}, pixels, true, 4, true},
        {"not sealed", {0, 4, 3, 16}, pixels, false, 4, false},
        {"a row short", {0, 4, 3, 16}, pixels.left(32), true, 4, false},
        {"a byte over", {0, 4, 3, 16}, pixels + 'x', true, 4, false},
        {"rows wider than the width", {0, 3, 3, 16}, pixels.left(48), true, 4, false},
        {"wider than asked", {0, 4, 3, 16}, pixels, true, 3, false},
        {"taller than allowed",
         {0, 1, largestPreviewHeight + 1, 4},
         QByteArray(4 * (largestPreviewHeight + 1), '\0'),
         true,
         4,
         false},
        {"size overflowing", {0, 0x40000000, 4, 0}, pixels, true, 0x7fffffff, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QImage> image =
            previewImageOf(c.answer, memoryFile(c.bytes, c.sealed), c.askedWidth);
        ASSERT_EQ(image.has_value(), c.shown);
        if (image) {
            EXPECT_EQ(image->size(), QSize(4, 3));
            EXPECT_EQ(image->pixel(3, 2), qRgb(0x30, 0x20, 0x10));
        }
    }
}

// Where the system's setting asks it, every memory file is made sealed against running as well;
// that seal changes nothing a reader could do to the bytes.
TEST(PreviewPixels, AreTakenFromAFileAlsoSealedAgainstRunning) {
    constexpr unsigned int noExecuteSeal = 0x0008U;  // MFD_NOEXEC_SEAL, Linux 6.3
    const int descriptor =
        ::memfd_create("noexec", MFD_CLOEXEC | MFD_ALLOW_SEALING | noExecuteSeal);
    // A kernel that does not know the flag refuses the whole call.
    if (descriptor < 0) {
        GTEST_SKIP() << "the kernel has no seal against running";
    }
    const QByteArray pixels(4 * 2 * 2, '\x7f');
    ASSERT_EQ(::write(descriptor, pixels.constData(), static_cast<size_t>(pixels.size())),
              pixels.size());
    // The bytes must be written first, since F_SEAL_WRITE refuses every later write.
    ASSERT_EQ(
        ::fcntl(descriptor, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE),
        0);
    EXPECT_TRUE(previewImageOf({0, 2, 2, 8}, descriptor, 2));
}

// A long, narrow page asked for on a wide, dense screen is scaled down to the pixel area the
// parent allows, and its rounded size must still come within it, or the whole preview fails.
TEST(PreviewPixels, ALongPageRendersWithinWhatTheParentTakes) {
    // At 3000 pixels wide the first page would be about 23226 high, nearly 70 million pixels, and
    // the second 21600 high.
    const struct { double width, height; } pages[] = {{310, 2400}, {500, 3600}};
    for (const auto& size : pages) {
        SCOPED_TRACE(size.width);
        test::PdfBuilder builder;
        builder.addPage(size.width, size.height, nullptr);
        const PdfFile pdf(builder.bytes());
        const RenderedPage page = renderPreviewPage(pdf, 0, 3000);
        EXPECT_TRUE(previewImageOf(page.image, ::dup(page.pixels->descriptor()), 3000))
            << page.image.width << " x " << page.image.height;
    }
}

TEST(PreviewReaderProcess, RefusesEveryJobThatRecognises) {
    const SealedFile file(QByteArray("\x89PNG\r\n\x1a\n"));
    ReaderProcess process(QStringLiteral(KORVANE_READER_PATH), ReaderProcess::Role::preview);
    Job job;
    job.kind = JobKind::readImage;
    job.fileId = 1;
    // Sending succeeds even though the job is refused; the refusal shows only in the missing
    // answer.
    ASSERT_TRUE(process.send(job, file.descriptor()));
    // The reader ends without an answer.
    EXPECT_FALSE(receiveFrame(process.socket(), largestAnswer));
}

}  // namespace
}  // namespace korvane::reader
