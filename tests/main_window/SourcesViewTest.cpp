#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "import/reader/PreviewDocument.h"
#include "main_window/kit/EmptyState.h"
#include "main_window/sheets/PreviewPagesView.h"
#include "main_window/sheets/SourcePreview.h"
#include "main_window/sheets/SourceRowDelegate.h"
#include "main_window/sheets/SourcesView.h"
#include "names/ListSummaries.h"
#include "store/Repository.h"
#include "tests/import/HostileFiles.h"
#include "tests/main_window/SheetTestSupport.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestFolders.h"

namespace korvane::test {
namespace {

const QString removalQuestion =
    QStringLiteral("この取り込みから追加した名前を一覧から外しますか？");

using State = reader::PreviewDocument::State;

// Until the preview shows what it will show: its image or text, or a PDF's document settled
// with every page in view drawn.
bool settled(SourcePreview& preview) {
    if (preview.kind() == SourcePreview::Kind::loading) {
        return false;
    }
    const std::shared_ptr<reader::PreviewDocument> document = preview.pdfDocument();
    if (!document || document->state() == State::failed) {
        return true;
    }
    const QList<int> shown = preview.pagesView()->visiblePages();
    return document->state() == State::ready && !shown.isEmpty() &&
           std::all_of(shown.begin(), shown.end(), [&](int page) {
               const std::optional<QImage> image = document->page(page);
               return image && image->width() == preview.pagesView()->pixelWidth();
           });
}

bool waitUntilSettled(SourcePreview* preview) {
    return preview != nullptr && QTest::qWaitFor([&] { return settled(*preview); }, 10000);
}

bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                return true;
            }
        }
    }
    return false;
}

// The readers end on the previews' own thread, a moment after they are let go.
bool noReaderLeft() {
    return QTest::qWaitFor([] { return test::childProcesses().isEmpty(); }, 5000);
}

class Sources : public SheetTest {
public:
    void SetUp() override {
        list = saveSourcesList(StoreHarness::storeRoot(), sampleSourceFiles());
        show();
    }

    SourcesView* openSources() { return open<SourcesView>(AppSheet::sources); }
    QListWidget* sourceList() { return find<QListWidget>("sourcesList"); }
    SourcesView* sheet() { return qobject_cast<SourcesView*>(host().panel(SheetLayer::appSheet)); }

    void pick(int row) {
        sourceList()->setCurrentRow(row);
        WindowHarness::settle();
        if (SourcesView* view = sheet(); view != nullptr && view->preview() != nullptr) {
            EXPECT_TRUE(waitUntilSettled(view->preview()));
        }
    }

    QStringList counts() {
        QStringList texts;
        for (int row = 0; row < sourceList()->count(); ++row) {
            texts.append(sourceList()->item(row)->data(SourceRowDelegate::countRole).toString());
        }
        return texts;
    }

    QString storedPath(int source) {
        return StoreHarness::storeRoot() + QStringLiteral("/Sources/") +
               *list.sources.at(source).storedFile;
    }

    PhotoList list;
};

TEST_F(Sources, eachKindOfSourceShowsItsPreviewOrItsText) {
    SourcesView* view = openSources();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selected(), list.sources.first().id);
    EXPECT_EQ(QApplication::focusWidget(), sourceList());
    ASSERT_EQ(sourceList()->count(), 7);

    struct Case {
        int row;
        std::optional<SourcePreview::Kind> kind;  // none: the read text, no preview
        int imageWidth;
        QString text;
    };
    const QList<Case> cases{
        {0, SourcePreview::Kind::pdf, 0, {}},
        {1, SourcePreview::Kind::image, 650, {}},
        {2, SourcePreview::Kind::image, 1900, {}},
        {3, SourcePreview::Kind::text, 0,
         QStringLiteral("name,comment\n_0412_0001,cover\n_0412_0002,\n")},
        {4, SourcePreview::Kind::unavailable, 0, QStringLiteral("プレビューできません。")},
        {5, SourcePreview::Kind::unavailable, 0, QStringLiteral("プレビューできません。")},
        {6, std::nullopt, 0, QStringLiteral("田中です。\nセレクトは次の通りです。\n_0412_0101\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        pick(c.row);
        EXPECT_EQ(find<QLabel>("sourceDetailLabel")->text(), list.sources.at(c.row).label);
        SourcePreview* preview = view->preview();
        if (!c.kind) {
            EXPECT_EQ(preview, nullptr);
            ASSERT_NE(view->readText(), nullptr);
            EXPECT_EQ(view->readText()->toPlainText(), c.text);
            EXPECT_TRUE(view->readText()->isReadOnly());
            continue;
        }
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->kind(), *c.kind);
        if (*c.kind == SourcePreview::Kind::pdf) {
            reader::PreviewDocument* document = preview->pagesView()->document();
            ASSERT_EQ(document->state(), State::ready);
            EXPECT_EQ(document->pageSizes().size(), 2);
            // Fitted to the width, one under another, the first page drawn with its ink.
            const QList<QRect> pages = preview->pagesView()->pageRects();
            ASSERT_EQ(pages.size(), 2);
            const int viewWidth = preview->pagesView()->viewport()->width();
            EXPECT_EQ(pages.at(0).width(), viewWidth - 2 * PreviewPagesView::margin);
            EXPECT_EQ(pages.at(1).top(), pages.at(0).bottom() + 1 + PreviewPagesView::spacing);
            const std::optional<QImage> first = document->page(0);
            ASSERT_TRUE(first);
            EXPECT_EQ(first->width(), preview->pagesView()->pixelWidth());
            EXPECT_TRUE(hasInk(preview->pagesView()->viewport()->grab().toImage()));
        } else if (*c.kind == SourcePreview::Kind::image) {
            EXPECT_EQ(preview->imageLabel()->pixmap().width(), c.imageWidth);
        } else {
            EXPECT_EQ(preview->textView()->toPlainText(), c.text);
            EXPECT_TRUE(preview->textView()->isReadOnly());
        }
    }
}

TEST_F(Sources, aSourceWithoutAStoredLocationShowsItsRecordsAndNoSourcesShowTheEmptyState) {
    // A source with neither a stored file nor an original text shows its records.
    ASSERT_TRUE(store().updateList(
        std::nullopt, [](PhotoList& changed) { changed.sources[1].storedFile.reset(); }));
    SourcesView* view = openSources();
    ASSERT_NE(view, nullptr);
    pick(1);
    ASSERT_NE(view->readText(), nullptr);
    EXPECT_EQ(view->readText()->toPlainText(), QStringLiteral("_0412_0003\n_0412_0004"));

    ASSERT_TRUE(store().updateList(std::nullopt, [](PhotoList& changed) {
        changed.sources.clear();
        changed.entries.clear();
    }));
    store().setSheet(std::nullopt);
    view = openSources();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selected(), std::nullopt);
    EXPECT_EQ(sourceList()->count(), 0);
    EXPECT_EQ(find<EmptyState>("sourcesEmpty")->title(),
              QStringLiteral("取り込み元を選んでください"));
    EXPECT_TRUE(find<EmptyState>("sourcesEmpty")->isVisible());
}

TEST_F(Sources, countsIncludeExcludedEntriesAndRemovalTakesThemOut) {
    const QUuid excluded = list.entries.at(1).id;
    ASSERT_TRUE(store().excludeEntries(std::nullopt, {excluded}));
    ASSERT_NE(openSources(), nullptr);
    EXPECT_EQ(counts().first(), QStringLiteral("2件を読み取り"));

    struct Case {
        int answer;
        bool removed;
    };
    // Cancel first, then the removal itself.
    for (const Case& c : QList<Case>{{Panels::firstButtonResponse + 1, false},
                                     {Panels::firstButtonResponse, true}}) {
        SCOPED_TRACE(c.removed);
        store().setSelectedRow(QUuid::createUuid());
        pick(0);
        window.stores.panels->expectAlert(c.answer);
        find<QPushButton>("sourcesRemoveButton")->click();
        WindowHarness::settle();
        const AlertRequest asked = window.stores.panels->alerts().last();
        EXPECT_EQ(asked.messageText, removalQuestion);
        EXPECT_EQ(asked.informativeText,
                  QStringLiteral("元のファイルは変更しません。受け渡し履歴も残ります。"));
        EXPECT_EQ(asked.buttonTitles,
                  (QStringList{QStringLiteral("一覧から外す"), QStringLiteral("キャンセル")}));
        const PhotoList now = *store().activeList();
        EXPECT_EQ(now.sources.size(), c.removed ? 6 : 7);
        EXPECT_EQ(now.entries.size(), c.removed ? 11 : 13);
        EXPECT_EQ(sheet()->selected().has_value(), !c.removed);
        EXPECT_EQ(store().selectedRow().has_value(), !c.removed);
    }
    // The stored file stays on disk.
    EXPECT_TRUE(QFile::exists(storedPath(0)));
    EXPECT_EQ(sourceList()->count(), 6);
    EXPECT_TRUE(find<EmptyState>("sourcesEmpty")->isVisible());
}

TEST_F(Sources, withStorageFailedTheSourceStaysAndTheChoiceGoes) {
    ASSERT_NE(openSources(), nullptr);
    changeStoredFileOutside();
    window.stores.panels->expectAlert(Panels::firstButtonResponse);
    find<QPushButton>("sourcesRemoveButton")->click();
    WindowHarness::settle();
    EXPECT_TRUE(store().error().has_value());
    EXPECT_EQ(store().activeList()->sources.size(), 7);
    EXPECT_EQ(sheet()->selected(), std::nullopt);
    EXPECT_TRUE(host().isShown(SheetLayer::appSheet));
}

// A shown preview is never read again for a change of the list; another source builds anew.
TEST_F(Sources, aShownPreviewIsNotReadAgainWhenTheListChanges) {
    SourcesView* view = openSources();
    ASSERT_NE(view, nullptr);
    pick(1);
    SourcePreview* shown = view->preview();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->imageLabel()->pixmap().width(), 650);
    QFile stored(storedPath(1));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write(sampleJpeg(3000, 2000));
    stored.close();

    ASSERT_TRUE(store().updateList(std::nullopt, [](PhotoList& changed) {
        changed.sources[1].label = QStringLiteral("renamed.jpg");
    }));
    WindowHarness::settle();
    EXPECT_EQ(view->preview(), shown);
    EXPECT_EQ(view->preview()->imageLabel()->pixmap().width(), 650);
    EXPECT_EQ(find<QLabel>("sourceDetailLabel")->text(), QStringLiteral("renamed.jpg"));
    EXPECT_EQ(sheet()->selected(), list.sources.at(1).id);

    pick(2);
    pick(1);
    EXPECT_EQ(view->preview()->imageLabel()->pixmap().width(), 1900);
}

// The PDF is read by a preview reader, once for as long as the sheet shows it, and its reader
// goes with the sheet.
TEST_F(Sources, aPdfIsReadOnceByAPreviewReaderThatGoesWithTheSheet) {
    ASSERT_NE(openSources(), nullptr);
    pick(0);
    ASSERT_EQ(sheet()->preview()->kind(), SourcePreview::Kind::pdf);
    const QList<qint64> readers = childProcesses();
    ASSERT_EQ(readers.size(), 1);
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(readers.first()));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    EXPECT_TRUE(commandLine.readAll().endsWith(QByteArray("--preview\0", 10)));

    pick(1);
    pick(0);
    EXPECT_EQ(sheet()->preview()->pagesView()->document()->state(), State::ready);
    EXPECT_EQ(window.previews->filesRead(), 1);
    EXPECT_EQ(childProcesses(), readers);

    store().setSheet(std::nullopt);
    WindowHarness::settle();
    EXPECT_TRUE(noReaderLeft());
}

struct UnshowablePdf {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const UnshowablePdf& pdf, std::ostream* out) {
    *out << pdf.name;
}

class UnshowablePdfFile : public ::testing::TestWithParam<UnshowablePdf> {};

// A PDF that fails, or hangs its reader, ends in the empty view within the deadline, with no
// reader left, and the window answers all the while.
TEST_P(UnshowablePdfFile, leavesTheEmptyViewAndNoReader) {
    WindowHarness window;
    const QString path = writeTestFile(QString::fromUtf8(GetParam().name), GetParam().bytes());
    QElapsedTimer timer;
    timer.start();
    SourcePreview preview(QUrl::fromLocalFile(path), window.language, window.previews.get());
    preview.resize(700, 500);
    preview.show();
    ASSERT_EQ(preview.kind(), SourcePreview::Kind::pdf);
    int turns = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            ++turns;
            return preview.pdfDocument()->state() == State::failed;
        },
        10000));
    EXPECT_LT(timer.elapsed(), 3000 + 2000);
    EXPECT_GT(turns, 1) << "the window's thread never waited on the reader";
    EXPECT_TRUE(preview.pagesView()->pageRects().isEmpty());
    EXPECT_TRUE(noReaderLeft());
}

INSTANTIATE_TEST_SUITE_P(
    SourcePreviewFiles, UnshowablePdfFile,
    ::testing::Values(UnshowablePdf{"notes.Pdf", [] { return QByteArray("_0412_0001\n"); }},
                      UnshowablePdf{"loop.pdf", selfListingPageTree},
                      UnshowablePdf{"self-drawing.PDF", selfDrawingForm}),
    [](const auto& info) {
        return QString::fromUtf8(info.param.name).replace('-', '_').replace('.', '_').toStdString();
    });

TEST(SourcePreviewFiles, chooseThePreviewByNameAndBoundTheImageWidth) {
    const QString folder = testPath(QStringLiteral("previews"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\">"
        "<rect width=\"800\" height=\"600\"/></svg>\n";
    struct Case {
        QString name;
        QByteArray bytes;
        SourcePreview::Kind kind;
    };
    const QList<Case> cases{
        {QStringLiteral("x.PDF"), samplePdf(1), SourcePreview::Kind::pdf},
        {QStringLiteral("list.png"), sampleJpeg(800, 600), SourcePreview::Kind::image},
        // A drawing named like an image is no list image: its text is shown.
        {QStringLiteral("drawing.png"), svg, SourcePreview::Kind::text},
        {QStringLiteral("names.tsv"), QByteArray("_0412_0001\t1\n"), SourcePreview::Kind::text},
    };
    WindowHarness window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QFile file(folder + QLatin1Char('/') + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        SourcePreview preview(QUrl::fromLocalFile(file.fileName()), window.language,
                              window.previews.get());
        preview.show();
        ASSERT_TRUE(waitUntilSettled(&preview));
        EXPECT_EQ(preview.kind(), c.kind);
        if (c.kind == SourcePreview::Kind::text) {
            EXPECT_EQ(preview.textView()->toPlainText(), QString::fromUtf8(c.bytes));
        }
    }
    for (const auto& [width, shown] : QList<std::pair<int, int>>{
             {1, 650}, {650, 650}, {1200, 1200}, {1900, 1900}, {6000, 1900}}) {
        EXPECT_EQ(SourcePreview::shownImageWidth(width), shown);
    }
}

// The window's thread only starts the reading: the decoding happens elsewhere, and the image
// comes back through the event loop.
TEST(SourcePreviewFiles, aLargeImageIsDecodedOffTheWindowsThread) {
    const QString path = writeTestFile(QStringLiteral("large.jpg"), sampleJpeg(10'000, 6'000));
    WindowHarness window;
    SourcePreview preview(QUrl::fromLocalFile(path), window.language, window.previews.get());
    EXPECT_EQ(preview.kind(), SourcePreview::Kind::loading);
    EXPECT_EQ(preview.imageLabel(), nullptr);
    ASSERT_TRUE(waitUntilSettled(&preview));
    EXPECT_EQ(preview.kind(), SourcePreview::Kind::image);
    EXPECT_EQ(preview.imageLabel()->pixmap().width(), 1900);
}

}  // namespace
}  // namespace korvane::test
