#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "import/reader/PreviewDocument.h"
#include "import/reader/PreviewService.h"
#include "tests/import/ImportTestFiles.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestFolders.h"
#include "tests/support/documents/TypedPdf.h"

namespace korvane::reader {
namespace {

using State = PreviewDocument::State;
using test::childProcesses;

// The real reader, behind a start that hangs instead, without a word, while its marker file is
// there: no client file keeps a reader busy for long any more, and the test needs one that does.
QString readerThatCanHang() {
    const QString path = test::writeTestFile(
        "reader/hanging-reader",
        "#!/bin/sh\n"
        "if [ -e \"$0.hang\" ]; then /bin/rm -f \"$0.hang\"; exec /bin/sleep 600; fi\n"
        "exec \"" KORVANE_READER_PATH "\" \"$@\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void hangNextReader(const QString& reader) {
    test::writeTestFile("reader/hanging-reader.hang", {});
    ASSERT_TRUE(QFile::exists(reader + QStringLiteral(".hang")));
}

// Deadlines far away, so only the service can end a reader early.
ImportService::ReaderSettings patientReaders(const QString& reader) {
    ImportService::ReaderSettings settings;
    settings.readerPath = reader;
    settings.openDeadline = std::chrono::milliseconds(60000);
    return settings;
}

bool waitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(PreviewService, AnotherDocumentOrAStopEndsAStuckReaderAtOnce) {
    const QString reader = readerThatCanHang();
    PreviewService previews(patientReaders(reader));
    const QUrl stuck = test::writeFileUrl("stuck.pdf", test::typedPdf({{"_0928_0002"}}));
    const QUrl typed = test::writeFileUrl("typed.pdf", test::typedPdf({{"_0928_0001"}}));

    hangNextReader(reader);
    std::shared_ptr<PreviewDocument> first = previews.open(stuck);
    ASSERT_TRUE(waitFor([] { return childProcesses().size() == 1; }));
    const qint64 stuckReader = childProcesses().first();

    // Showing another file ends the stuck reader without waiting for its deadline.
    std::shared_ptr<PreviewDocument> second = previews.open(typed);
    ASSERT_TRUE(waitFor([&] { return second->state() == State::ready; }, 5000));
    EXPECT_FALSE(childProcesses().contains(stuckReader));
    EXPECT_EQ(first->state(), State::loading) << "a document no longer shown is left as it was";
    second->want({0}, 300);
    ASSERT_TRUE(waitFor([&] { return second->page(0).has_value(); }, 5000));
    EXPECT_EQ(second->page(0)->width(), 300);
    EXPECT_EQ(previews.open(typed), second) << "the same address is read once";
    EXPECT_EQ(previews.filesRead(), 2);

    hangNextReader(reader);
    std::shared_ptr<PreviewDocument> third = previews.open(stuck);
    ASSERT_TRUE(waitFor([] { return childProcesses().size() == 1; }));
    QElapsedTimer timer;
    timer.start();
    previews.stop();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(childProcesses().isEmpty());
    EXPECT_EQ(third->state(), State::failed);
    EXPECT_EQ(previews.open(typed)->state(), State::failed) << "nothing opens after a stop";
}

}  // namespace
}  // namespace korvane::reader
