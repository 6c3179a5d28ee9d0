#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "main_window/kit/EmptyState.h"
#include "main_window/sheets/SourcePreview.h"
#include "main_window/sheets/SourceRowDelegate.h"
#include "main_window/sheets/SourcesView.h"
#include "names/ListSummaries.h"
#include "store/Repository.h"
#include "tests/main_window/SheetTestSupport.h"
#include "tests/support/TestFolders.h"

namespace korvane::test {
namespace {

const QString removalQuestion =
    QStringLiteral("この取り込みから追加した名前を一覧から外しますか？");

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
            EXPECT_EQ(preview->document()->status(), QPdfDocument::Status::Ready);
            EXPECT_EQ(preview->document()->pageCount(), 2);
            EXPECT_EQ(preview->pdfView()->pageMode(), QPdfView::PageMode::MultiPage);
            EXPECT_EQ(preview->pdfView()->zoomMode(), QPdfView::ZoomMode::FitToWidth);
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

TEST(SourcePreviewFiles, chooseThePreviewByNameAndBoundTheImageWidth) {
    const QString folder = testPath(QStringLiteral("previews"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString name;
        QByteArray bytes;
        SourcePreview::Kind kind;
    };
    const QList<Case> cases{
        {QStringLiteral("x.PDF"), samplePdf(1), SourcePreview::Kind::pdf},
        // Chosen by name alone: no PDF inside leaves an empty PDF view, never text.
        {QStringLiteral("notes.Pdf"), QByteArray("_0412_0001\n"), SourcePreview::Kind::pdf},
        {QStringLiteral("list.png"), sampleJpeg(800, 600), SourcePreview::Kind::image},
        {QStringLiteral("names.tsv"), QByteArray("_0412_0001\t1\n"), SourcePreview::Kind::text},
    };
    LanguageStore language{standardPreferences()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QFile file(folder + QLatin1Char('/') + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        SourcePreview preview(QUrl::fromLocalFile(file.fileName()), language);
        EXPECT_EQ(preview.kind(), c.kind);
        if (c.kind == SourcePreview::Kind::pdf) {
            const bool readable = c.bytes.startsWith("%PDF");
            EXPECT_EQ(preview.document()->status() == QPdfDocument::Status::Ready, readable);
            EXPECT_EQ(preview.textView(), nullptr);
        }
    }
    for (const auto& [width, shown] : QList<std::pair<int, int>>{
             {1, 650}, {650, 650}, {1200, 1200}, {1900, 1900}, {6000, 1900}}) {
        EXPECT_EQ(SourcePreview::shownImageWidth(width), shown);
    }
}

}  // namespace
}  // namespace korvane::test
