#include "WorkspaceTestSupport.h"

namespace korvane::test {
namespace {

using CopyActions = StoreTest;

const QString nothingToCopy = QStringLiteral("コピーできるファイル名がありません。");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(CopyActions, copyingPutsTheRowNamesOnThePasteboardAndRecordsIt) {
    addNames({QStringLiteral("a_0001"), QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002"),
              QStringLiteral("_0928_0001"), QStringLiteral("c")});
    harness.clock->advance(10);

    store().copyNames(std::nullopt, QStringLiteral("リストをコピー"));

    EXPECT_EQ(harness.pasteboard->contents(), QStringLiteral("a_0001\n_0928_0001\n_0928_0002\nc"));
    EXPECT_EQ(store().status(), QStringLiteral("4件をコピーしました。"));
    ASSERT_EQ(active().history.size(), 1);
    const ListHistory item = active().history.first();
    EXPECT_EQ(item.kind, QStringLiteral("リストをコピー"));
    EXPECT_EQ(item.names.size(), 4);
    EXPECT_EQ(item.at, harness.clock->now());
    EXPECT_FALSE(item.documentName || item.collectionName || item.captureVersion);
    EXPECT_TRUE(item.note.isEmpty());

    // A history item's names, not the list's current rows.
    const QStringList earlier{QStringLiteral("x_1"), QStringLiteral("x_2")};
    store().copyNames(earlier, QStringLiteral("履歴のリストをコピー"));
    EXPECT_EQ(harness.pasteboard->contents(), QStringLiteral("x_1\nx_2"));
    ASSERT_EQ(active().history.size(), 2);
    EXPECT_EQ(active().history.last().kind, QStringLiteral("履歴のリストをコピー"));
    EXPECT_EQ(active().history.last().names, earlier);
}

TEST_F(CopyActions, copyingRefusesBeforeTouchingThePasteboard) {
    struct Case {
        const char* label;
        std::optional<QStringList> names;
        bool pasteboardRefuses;
        QString message;
    };
    const QList<Case> cases{
        {"no rows", std::nullopt, false, nothingToCopy},
        {"no names given", QStringList{}, false, nothingToCopy},
        {"one name with a slash", QStringList{QStringLiteral("a"), QStringLiteral("b/c")}, false,
         nothingToCopy},
        {"an empty name", QStringList{QString()}, false, nothingToCopy},
        {"the pasteboard refuses", QStringList{QStringLiteral("a")}, true,
         QStringLiteral("コピーできませんでした。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        harness.pasteboard->setRefusesWrites(c.pasteboardRefuses);
        const Database before = store().db();
        store().copyNames(c.names, QStringLiteral("リストをコピー"));
        EXPECT_EQ(error(), c.message);
        EXPECT_FALSE(harness.pasteboard->contents().has_value());
        EXPECT_EQ(store().db(), before);
        EXPECT_TRUE(store().status().isEmpty());
    }
}

TEST_F(CopyActions, aCopyWhoseHistoryCannotBeSavedStillCopies) {
    writeTestFile(QStringLiteral("broken/lists.json"), "{");
    WorkspaceStore& broken = harness.makeStore(testPath(QStringLiteral("broken")));
    broken.copyNames(QStringList{QStringLiteral("a"), QStringLiteral("b")},
                     QStringLiteral("履歴のリストをコピー"));
    EXPECT_EQ(harness.pasteboard->contents(), QStringLiteral("a\nb"));
    EXPECT_EQ(broken.error(),
              QStringLiteral("コピーは完了しましたが、履歴の保存に失敗しました。\n") + guardText);
    EXPECT_TRUE(broken.status().isEmpty());
}

TEST_F(CopyActions, exportingWritesTheRowsWithAFinalLineFeedAndRecordsIt) {
    ASSERT_TRUE(store().updateList(
        std::nullopt, [](PhotoList& list) { list.title = QStringLiteral("A/B: 秋"); }));
    addNames({QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")});
    const QString target = testPath(QStringLiteral("names.txt"));
    harness.panels->expectSavePanel(QUrl::fromLocalFile(target));

    store().exportNamesText();

    ASSERT_EQ(harness.panels->savePanels().size(), 1);
    const SavePanelRequest& asked = harness.panels->savePanels().first();
    EXPECT_EQ(asked.title, QStringLiteral("ファイル名リストを書き出す"));
    EXPECT_EQ(asked.proposedFileName, QStringLiteral("A_B: 秋.txt"));
    EXPECT_EQ(asked.allowedContentTypes, QList<ContentType>{ContentType::plainText});
    EXPECT_EQ(fileBytes(target), QByteArray("_0928_0001\n_0928_0002\n"));
    EXPECT_EQ(store().status(), QStringLiteral("ファイル名リストを書き出しました。"));
    ASSERT_EQ(active().history.size(), 1);
    EXPECT_EQ(active().history.first().kind, QStringLiteral("テキストを書き出し"));
    EXPECT_EQ(active().history.first().names,
              (QStringList{QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")}));
}

TEST_F(CopyActions, exportingEndsQuietlyOrWithTheWriteError) {
    // No rows: no panel at all.
    store().exportNamesText();
    EXPECT_TRUE(harness.panels->savePanels().isEmpty());

    addNames({QStringLiteral("_0928_0001")});
    store().setStatus(QString());
    const Database before = store().db();
    harness.panels->expectSavePanel(std::nullopt);
    store().exportNamesText();
    EXPECT_EQ(store().db(), before);
    EXPECT_FALSE(store().error().has_value());
    EXPECT_TRUE(store().status().isEmpty());

    harness.panels->expectSavePanel(
        QUrl::fromLocalFile(testPath(QStringLiteral("missing/names.txt"))));
    store().exportNamesText();
    EXPECT_TRUE(error().startsWith(QStringLiteral("names.txt")));
    EXPECT_EQ(store().db(), before);
    EXPECT_TRUE(store().status().isEmpty());
}

TEST_F(CopyActions, anExportWhoseHistoryCannotBeSavedReportsBoth) {
    addNames({QStringLiteral("_0928_0001")});
    changeStoredFileOutside();
    const QString target = testPath(QStringLiteral("names.txt"));
    harness.panels->expectSavePanel(QUrl::fromLocalFile(target));
    store().exportNamesText();
    EXPECT_EQ(fileBytes(target), QByteArray("_0928_0001\n"));
    EXPECT_EQ(store().status(), QStringLiteral("ファイル名リストを書き出しました。"));
    EXPECT_EQ(error(), externalChangeText);
}

}  // namespace
}  // namespace korvane::test
