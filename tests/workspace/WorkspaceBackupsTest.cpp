#include <QDir>

#include "WorkspaceTestSupport.h"

namespace korvane::test {
namespace {

using Backups = StoreTest;

QByteArray storedBytes(const QString& name) {
    QFile file(StoreHarness::storeRoot() + QStringLiteral("/Sources/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList beforeRestoreBackups() {
    return QDir(StoreHarness::storeRoot())
        .entryList({QStringLiteral("before-restore-*.vastrelbackup")}, QDir::Files);
}

// The database without the stored names of its sources, which a restore renames.
Database withoutStoredNames(Database db) {
    for (PhotoList& list : db.lists) {
        for (SelectionSource& source : list.sources) {
            source.storedFile.reset();
        }
    }
    return db;
}

void importTextFile(StoreTest& test, const QByteArray& bytes) {
    const QString file = writeTestFile(QStringLiteral("names.txt"), bytes);
    test.store().importFiles({QUrl::fromLocalFile(file)}, false);
    test.harness.executor->drain();
    ASSERT_FALSE(test.store().error().has_value()) << test.error().toStdString();
}

TEST_F(Backups, aBackupRestoresTheListsClientsAndHistoryWithNewCopies) {
    importTextFile(*this, "_0928_0001\n_0928_0002\n");
    store().copyNames(std::nullopt, QStringLiteral("リストをコピー"));
    ASSERT_TRUE(store().saveClient(Client{}));
    const Database saved = store().db();
    const QString oldName = *saved.lists.first().sources.first().storedFile;
    const QString backup = testPath(QStringLiteral("backup.vastrelbackup"));
    harness.panels->expectSavePanel(QUrl::fromLocalFile(backup));

    store().exportBackup();
    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(),
              QStringLiteral("リスト・クライアント・履歴・取り込んだファイルを保存しました。"));
    const SavePanelRequest asked = harness.panels->savePanels().first();
    EXPECT_TRUE(asked.title.isEmpty());
    EXPECT_EQ(asked.proposedFileName, QStringLiteral("コルヴァーネ_バックアップ.vastrelbackup"));
    EXPECT_EQ(asked.allowedContentTypes, QList<ContentType>{ContentType::vastrelBackup});

    ASSERT_TRUE(store().createList(QStringLiteral("later"), std::nullopt));
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(backup)});
    harness.panels->expectAlert(Panels::firstButtonResponse);
    store().restoreBackup();

    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(), QStringLiteral("バックアップから復元しました。"));
    EXPECT_EQ(withoutStoredNames(store().db()), withoutStoredNames(saved));
    const QString newName = *store().db().lists.first().sources.first().storedFile;
    EXPECT_NE(newName, oldName);
    EXPECT_EQ(storedBytes(newName), QByteArray("_0928_0001\n_0928_0002\n"));
    EXPECT_EQ(storedBytes(oldName), QByteArray("_0928_0001\n_0928_0002\n"));
    EXPECT_EQ(beforeRestoreBackups().size(), 1);
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
    const AlertRequest question = harness.panels->alerts().first();
    EXPECT_EQ(question.messageText, QStringLiteral("バックアップから復元しますか？"));
    EXPECT_EQ(question.buttonTitles,
              (QStringList{QStringLiteral("復元する"), QStringLiteral("キャンセル")}));
}

TEST_F(Backups, aRestoreAnsweredWithCancelOrStartedWhileBusyChangesNothing) {
    const QString backup = writeTestFile(QStringLiteral("b.vastrelbackup"), "{}");
    const Database before = store().db();
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(backup)});
    harness.panels->expectAlert(Panels::firstButtonResponse + 1);
    store().restoreBackup();
    EXPECT_EQ(store().db(), before);
    EXPECT_FALSE(store().error().has_value());

    harness.scanFolder = [](const QUrl&, const QSet<QString>&) { return QList<QUrl>{}; };
    harness.makeStore();
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(testFolder())});
    store().compareRawFolder();
    ASSERT_TRUE(store().busy());
    store().restoreBackup();
    store().restorePreviousSave();
    store().importFormerData();
    EXPECT_FALSE(store().error().has_value());
    harness.executor->drain();
}

TEST_F(Backups, aBadBackupIsRefusedWithItsOwnMessage) {
    const QString backup =
        writeTestFile(QStringLiteral("b.vastrelbackup"), R"({"format":"Other","version":1})");
    const Database before = store().db();
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(backup)});
    harness.panels->expectAlert(Panels::firstButtonResponse);
    store().restoreBackup();
    EXPECT_FALSE(error().isEmpty());
    EXPECT_EQ(store().db(), before);
    EXPECT_TRUE(store().status().isEmpty());
}

TEST_F(Backups, afterAFailedLoadNoBackupIsWrittenAndThePreviousSaveRecovers) {
    ASSERT_TRUE(store().createList(QStringLiteral("kept"), std::nullopt));
    const Database good = store().db();
    ASSERT_TRUE(store().createList(QStringLiteral("last"), std::nullopt));
    harness.panels->expectSavePanel(
        QUrl::fromLocalFile(testPath(QStringLiteral("ok.vastrelbackup"))));
    store().exportBackup();
    ASSERT_FALSE(store().error().has_value());
    writeTestFile(QStringLiteral("store/lists.json"), "{");
    harness.makeStore();
    ASSERT_TRUE(store().storageFailed());

    // The data shown is the default database: no backup of it is offered.
    store().setError(std::nullopt);
    store().exportBackup();
    EXPECT_EQ(error(), guardText);
    EXPECT_TRUE(harness.panels->savePanels().size() == 1);

    store().restorePreviousSave();
    EXPECT_FALSE(store().storageFailed());
    EXPECT_FALSE(store().error().has_value());
    EXPECT_EQ(store().status(),
              QStringLiteral(
                  "前回の保存から復元しました。読めなかったデータも別の名前で保持しています。"));
    EXPECT_EQ(store().db(), good);
    ASSERT_TRUE(store().createList(QStringLiteral("again"), std::nullopt));
}

TEST_F(Backups, whenNeitherSaveCanBeReadABackupBringsTheStoreBack) {
    ASSERT_TRUE(store().createList(QStringLiteral("kept"), std::nullopt));
    const Database good = store().db();
    const QString backup = testPath(QStringLiteral("ok.vastrelbackup"));
    harness.panels->expectSavePanel(QUrl::fromLocalFile(backup));
    store().exportBackup();
    ASSERT_FALSE(store().error().has_value());
    writeTestFile(QStringLiteral("store/lists.json"), "{");
    writeTestFile(QStringLiteral("store/lists.previous.json"), "[");
    harness.makeStore();
    ASSERT_TRUE(store().storageFailed());
    store().restorePreviousSave();
    ASSERT_TRUE(store().storageFailed());

    store().setError(std::nullopt);
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(backup)});
    harness.panels->expectAlert(Panels::firstButtonResponse);
    store().restoreBackup();

    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_FALSE(store().storageFailed());
    EXPECT_EQ(store().db(), good);
    EXPECT_EQ(StoreHarness::readDatabase(), good);
    const QStringList copies = QDir(StoreHarness::storeRoot())
                                   .entryList({QStringLiteral("unreadable-*.json")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(StoreHarness::storeRoot() + QLatin1Char('/') + copies.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("{"));
    ASSERT_TRUE(store().createList(QStringLiteral("again"), std::nullopt));
}

TEST_F(Backups, withoutAStoreFolderNothingHappens) {
    WorkspaceStore& broken = harness.makeStore(writeTestFile(QStringLiteral("file"), "x"));
    broken.setError(std::nullopt);
    broken.exportBackup();
    broken.restoreBackup();
    broken.restorePreviousSave();
    broken.importFormerData();
    EXPECT_FALSE(broken.error().has_value());
    EXPECT_TRUE(broken.storageFailed());
}

TEST_F(Backups, formerDataThatCannotBeReadChangesNothing) {
    const Database before = store().db();
    harness.panels->expectOpenPanel(
        QList<QUrl>{QUrl::fromLocalFile(testPath(QStringLiteral("empty")))});
    QDir().mkpath(testPath(QStringLiteral("empty")));
    store().importFormerData();
    EXPECT_FALSE(error().isEmpty());
    EXPECT_EQ(store().db(), before);
    EXPECT_EQ(harness.panels->openPanels().first().title,
              QStringLiteral("以前の「ヴァストレル Zorek データ」フォルダを選ぶ"));
}

}  // namespace
}  // namespace korvane::test
