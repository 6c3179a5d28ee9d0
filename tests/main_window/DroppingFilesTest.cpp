#include "main_window/list/DroppedFiles.h"
#include "main_window/list/IntakePanel.h"
#include "tests/main_window/ListTabTestSupport.h"
#include "tests/support/TestFolders.h"
#include "tests/support/widgets/DragEvents.h"

namespace korvane::test {
namespace {

namespace names = list_tab_names;

const QString unreadableDrop =
    QStringLiteral("ドロップしたファイルを読み込めませんでした。もう一度追加してください。");
const QString listChanged = QStringLiteral("リストが変わりました。もう一度実行してください。");

class DropTest : public ListTabTest {
protected:
    IntakePanel& panel() { return *find<IntakePanel>(names::intakePanel); }

    // Lets the posted step run, then the import's background work.
    QList<RecordingImportRunner::Call> importsAfterSettling() {
        WindowHarness::settle();
        while (harness.stores.executor->runNextJobWork()) {
        }
        return imports.calls();
    }
};

TEST_F(DropTest, RefusesDragsWithoutLocalFilesAndNeverHighlightsForThem) {
    show();
    const std::unique_ptr<QMimeData> text = draggedText(QStringLiteral("_0928_0001"));
    const std::unique_ptr<QMimeData> web =
        draggedUrls({QUrl(QStringLiteral("https://example.com/select.pdf"))});
    for (const QMimeData* data : {text.get(), web.get()}) {
        EXPECT_FALSE(sendDragEnter(panel(), *data).accepted);
        EXPECT_FALSE(panel().dropTarget());
        EXPECT_FALSE(sendDragMove(panel(), *data).accepted);
        EXPECT_FALSE(panel().dropTarget());
    }
    EXPECT_TRUE(importsAfterSettling().isEmpty());
    EXPECT_EQ(store().error(), std::nullopt);
}

TEST_F(DropTest, TakesFilesAsCopiesAndHighlightsUntilLeaveOrDrop) {
    show();
    const std::unique_ptr<QMimeData> files = draggedUrls(realFiles(awkwardFileNames));
    const QColor restingFill = panel().fill();

    const DragAnswer entered = sendDragEnter(panel(), *files);
    EXPECT_TRUE(entered.accepted);
    EXPECT_EQ(entered.action, Qt::CopyAction);
    EXPECT_TRUE(panel().dropTarget());
    EXPECT_NEAR(panel().fill().alphaF(), 0.12, 0.01);
    EXPECT_NEAR(restingFill.alphaF(), 0.045, 0.01);
    const DragAnswer moved = sendDragMove(panel(), *files);
    EXPECT_TRUE(moved.accepted);
    EXPECT_EQ(moved.action, Qt::CopyAction);
    sendDragLeave(panel());
    EXPECT_FALSE(panel().dropTarget());
    EXPECT_EQ(panel().fill(), restingFill);

    sendDragEnter(panel(), *files);
    const DragAnswer dropped = sendDrop(panel(), *files);
    EXPECT_TRUE(dropped.accepted);
    EXPECT_EQ(dropped.action, Qt::CopyAction);
    EXPECT_FALSE(panel().dropTarget());
}

TEST_F(DropTest, ImportsDroppedFilesAndFoldersInDropOrderAsNames) {
    show();
    QList<QUrl> dropped =
        realFiles({QStringLiteral("c.pdf"), QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    writeTestFile(QStringLiteral("JPEG 書き出し/_0928_0001.jpg"), "jpeg");
    dropped.append(QUrl::fromLocalFile(testPath(QStringLiteral("JPEG 書き出し"))));

    const std::unique_ptr<QMimeData> data = draggedUrls(dropped);
    ASSERT_TRUE(sendDragEnter(panel(), *data).accepted);
    ASSERT_TRUE(sendDrop(panel(), *data).accepted);
    // The import starts from the event loop, after the drop has returned.
    EXPECT_FALSE(store().busy());
    const QList<RecordingImportRunner::Call> calls = importsAfterSettling();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().items, dropped);
    EXPECT_TRUE(calls.first().jpegFilesAsNames);
}

TEST_F(DropTest, AWebAddressAmongFilesImportsNothing) {
    show();
    QList<QUrl> dropped = realFiles({QStringLiteral("a.pdf")});
    dropped.append(QUrl(QStringLiteral("https://example.com/b.pdf")));
    const std::unique_ptr<QMimeData> data = draggedUrls(dropped);
    EXPECT_TRUE(sendDragEnter(panel(), *data).accepted);
    EXPECT_TRUE(sendDrop(panel(), *data).accepted);
    EXPECT_TRUE(importsAfterSettling().isEmpty());
    EXPECT_EQ(store().error(), unreadableDrop);
}

TEST_F(DropTest, RefusesWhileBusyOrWithNothingDropped) {
    show();
    const QList<QUrl> files = realFiles({QStringLiteral("a.pdf")});
    EXPECT_FALSE(handleDrop(store(), {}));

    // An import that waits in the executor keeps the store busy.
    store().importFiles(files, false);
    ASSERT_TRUE(store().busy());
    EXPECT_FALSE(handleDrop(store(), files));
    EXPECT_FALSE(sendDrop(panel(), *draggedUrls(files)).accepted);
    WindowHarness::settle();
    EXPECT_EQ(harness.stores.executor->pendingJobs(), 1u);
    EXPECT_EQ(store().error(), std::nullopt);
}

TEST_F(DropTest, ChecksTheListAndTheBusyStateAgainBeforeImporting) {
    show();
    const QList<QUrl> files = realFiles({QStringLiteral("a.pdf")});
    const QUuid first = store().activeList()->id;

    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        std::optional<QString> error;
        int importsStarted;
    } const cases[] = {
        {"the same list reopened", [&] { store().openList(first); }, std::nullopt, 1},
        {"another list opened",
         [&] { ASSERT_TRUE(store().createList(QStringLiteral("Second"), std::nullopt)); },
         listChanged, 0},
        {"another long action started", [&] { store().importFiles(files, false); }, listChanged, 1},
    };
    for (const Case& c : cases) {
        store().setError(std::nullopt);
        store().openList(first);
        const qsizetype before = imports.calls().size();
        ASSERT_TRUE(handleDrop(store(), files)) << c.what;
        c.meanwhile();
        const QList<RecordingImportRunner::Call> calls = importsAfterSettling();
        const std::optional<QString> error = store().error();
        while (harness.stores.executor->finishNextJob()) {
        }
        EXPECT_EQ(calls.size() - before, c.importsStarted) << c.what;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.what;
        } else if (c.importsStarted == 1) {
            EXPECT_TRUE(calls.last().jpegFilesAsNames) << c.what;
        }
    }
}

}  // namespace
}  // namespace korvane::test
