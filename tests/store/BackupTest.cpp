#include <functional>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "StoreTestSupport.h"
#include "records/JsonCoding.h"
#include "store/BackupEnvelope.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"
#include "tests/support/store/StoreSamples.h"

namespace korvane {
namespace {

class BackupsTest : public test::JapaneseTest {};

using test::failureOf;

QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}
QString sourcesPath() {
    return storeRoot() + QStringLiteral("/Sources");
}

// A database whose first list's sources refer to the given stored files.
Database withStoredFiles(Repository& repository, const QList<QByteArray>& files) {
    Database database = samples::database(1, 1, 5);
    PhotoList& list = database.lists[0];
    const SelectionSource first = list.sources[0];
    list.sources.clear();
    for (int index = 0; index < files.size(); ++index) {
        SelectionSource source = first;
        source.id = samples::uuid(77, index);
        source.storedFile = repository.storeAttachment(files[index], QStringLiteral("pdf"));
        list.sources.append(source);
    }
    list.sources.append(first);
    return database;
}

BackupEnvelope envelopeOf(const QByteArray& backup) {
    return BackupEnvelope::fromJson(Repository::decode(backup));
}

QByteArray backupOf(const BackupEnvelope& envelope) {
    return Repository::makeEncoder().encode(envelope.toJson());
}

TEST_F(BackupsTest, RoundTripStoresFreshCopies) {
    Repository repository(storeRoot());
    repository.load();
    Database database = withStoredFiles(repository, {"one", "two"});
    // Two sources of one file: carried once, stored once, referred to by both.
    database.lists[0].sources[2].storedFile = database.lists[0].sources[0].storedFile;
    repository.save(database);

    const QByteArray backup = repository.exportBackup(database);
    const BackupEnvelope envelope = envelopeOf(backup);
    EXPECT_EQ(envelope.format, QStringLiteral("VastrelStoreBackup"));
    EXPECT_EQ(envelope.version, 1);
    EXPECT_EQ(envelope.database, database);
    EXPECT_EQ(envelope.attachments.size(), 2);

    const Database restored = repository.restoreBackup(backup, database);
    const auto& sources = restored.lists[0].sources;
    EXPECT_NE(sources[0].storedFile, database.lists[0].sources[0].storedFile);
    EXPECT_EQ(sources[0].storedFile, sources[2].storedFile);
    EXPECT_EQ(test::fileBytes(repository.attachmentURL(*sources[0].storedFile)), QByteArray("one"));
    EXPECT_EQ(test::fileBytes(repository.attachmentURL(*sources[1].storedFile)), QByteArray("two"));
    EXPECT_EQ(QDir(sourcesPath()).entryList(QDir::Files).size(), 4);  // the old copies stay
    EXPECT_EQ(test::entriesStartingWith(storeRoot(), QStringLiteral("before-restore-")).size(), 1);
    EXPECT_EQ(Repository(storeRoot()).load(), restored);

    // A second restore of the same backup stores another set of copies.
    repository.restoreBackup(backup, restored);
    EXPECT_EQ(QDir(sourcesPath()).entryList(QDir::Files).size(), 6);
}

TEST_F(BackupsTest, EmptyBackupStillKeepsTheReplacedData) {
    Repository repository(storeRoot());
    repository.load();
    const Database current = samples::database(1, 1, 9);
    repository.save(current);
    const Database next = samples::database(1, 2, 3);
    const QByteArray backup = repository.exportBackup(next);
    EXPECT_TRUE(
        Repository::decode(backup).value(QStringLiteral("attachments")).toObject().isEmpty());
    EXPECT_EQ(repository.restoreBackup(backup, current), next);
    const QStringList kept =
        test::entriesStartingWith(storeRoot(), QStringLiteral("before-restore-"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].endsWith(QStringLiteral(".vastrelbackup")));
    const auto keptBytes = test::fileBytes(storeRoot() + QLatin1Char('/') + kept[0]);
    ASSERT_TRUE(keptBytes);
    EXPECT_EQ(envelopeOf(*keptBytes).database, current);
}

// Every refusal comes before anything is written.
TEST_F(BackupsTest, RestoreRefusals) {
    Repository repository(storeRoot());
    const Database current = repository.load();
    const Database database = withStoredFiles(repository, {"one"});
    const BackupEnvelope good = envelopeOf(repository.exportBackup(database));
    const QString oldName = *database.lists[0].sources[0].storedFile;

    const QString unsupported = QStringLiteral("対応していないバックアップです。");
    const QString missing =
        QStringLiteral("取り込んだファイルが欠けているため復元を中止しました。");
    const struct {
        const char* name;
        std::function<void(BackupEnvelope&)> change;
        QString expected;
    } cases[] = {
        {"version 2", [](BackupEnvelope& e) { e.version = 2; }, unsupported},
        {"format in other case",
         [](BackupEnvelope& e) { e.format = QStringLiteral("vastrelstorebackup"); }, unsupported},
        {"invalid database", [](BackupEnvelope& e) { e.database.schema = 3; },
         QStringLiteral(
             "この保存データの形式には対応していません。元のファイルは保持しています。")},
        {"file missing", [](BackupEnvelope& e) { e.attachments.clear(); }, missing},
        {"file no source refers to",
         [](BackupEnvelope& e) { e.attachments.insert(QStringLiteral("extra.pdf"), "x"); },
         missing},
        {"more than 10,000 files",
         [](BackupEnvelope& e) {
             for (int index = 0; index < 10'000; ++index) {
                 const QString name = QStringLiteral("f%1.pdf").arg(index);
                 e.attachments.insert(name, "x");
                 SelectionSource source = e.database.lists[0].sources[0];
                 source.id = samples::uuid(88, index);
                 source.storedFile = name;
                 e.database.lists[0].sources.append(source);
             }
         },
         QStringLiteral("復元するデータが上限を超えています。")},
        {"file over 150,000,000 bytes",
         [&](BackupEnvelope& e) { e.attachments[oldName] = QByteArray(150'000'001, 'x'); },
         QStringLiteral("バックアップ内のファイルが上限を超えています。")},
    };
    for (const auto& test : cases) {
        BackupEnvelope envelope = good;
        test.change(envelope);
        const QStringList before = QDir(sourcesPath()).entryList(QDir::Files);
        EXPECT_EQ(failureOf([&] { repository.restoreBackup(backupOf(envelope), current); }),
                  test.expected)
            << test.name;
        EXPECT_EQ(QDir(sourcesPath()).entryList(QDir::Files), before) << test.name;
        EXPECT_TRUE(
            test::entriesStartingWith(storeRoot(), QStringLiteral("before-restore-")).isEmpty());
    }
    EXPECT_THROW(repository.restoreBackup("{\"format\": \"VastrelStoreBackup\"}", current),
                 JsonDecodingError);
    EXPECT_EQ(failureOf([&] { repository.restoreBackup(QByteArray(500'000'001, ' '), current); }),
              QStringLiteral("バックアップが大きすぎます。"));
}

TEST_F(BackupsTest, ExportRefusesMoreThan350MBOfFiles) {
    Repository repository(storeRoot());
    repository.load();
    const QByteArray big(150'000'000, 'x');
    const Database over = withStoredFiles(repository, {big, big, QByteArray(50'000'001, 'x')});
    EXPECT_EQ(
        failureOf([&] { repository.exportBackup(over); }),
        QStringLiteral("バックアップが350MBを超えます。取り込んだファイルを整理してください。"));
}

// With "lists.json" and its previous generation both unreadable, only a backup can bring the
// store back; what could not be read is kept, byte for byte.
TEST_F(BackupsTest, RestoreAfterAFailedLoadKeepsTheUnreadableFileAside) {
    Database good;
    {
        Repository repository(storeRoot());
        repository.load();
        good = withStoredFiles(repository, {"one"});
        repository.save(good);
    }
    test::putFile(storeRoot() + QStringLiteral("/lists.json"), "not json");
    test::putFile(storeRoot() + QStringLiteral("/lists.previous.json"), "{\"schema\": 1");
    Repository repository(storeRoot());
    EXPECT_THROW(repository.load(), std::exception);
    EXPECT_THROW(repository.restorePrevious(), std::exception);
    const QByteArray backup = repository.exportBackup(good);

    const Database restored = repository.restoreBackup(backup, Database::init());
    EXPECT_EQ(restored.lists.size(), good.lists.size());
    const QStringList copies =
        test::entriesStartingWith(storeRoot(), QStringLiteral("unreadable-"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(test::fileBytes(storeRoot() + QLatin1Char('/') + copies[0]), QByteArray("not json"));
    EXPECT_EQ(test::fileBytes(storeRoot() + QStringLiteral("/lists.json")),
              Repository::makeEncoder().encode(restored.toJson()));
    EXPECT_EQ(test::fileBytes(storeRoot() + QStringLiteral("/lists.previous.json")),
              QByteArray("{\"schema\": 1"));
    EXPECT_EQ(test::entriesStartingWith(storeRoot(), QStringLiteral("before-restore-")).size(), 1);
    // The store is its own again: the next save keeps the restored data as its previous one.
    EXPECT_EQ(failureOf([&] { repository.save(samples::database(1, 1, 2)); }), QString());
    EXPECT_EQ(test::entriesStartingWith(storeRoot(), QStringLiteral("unreadable-")).size(), 1);
}

// Only a failed load lets a restore replace a file it never read.
TEST_F(BackupsTest, RestoreOverAnOutsideChangeIsStillRefused) {
    Repository repository(storeRoot());
    const Database current = repository.load();
    test::putFile(storeRoot() + QStringLiteral("/lists.json"), "changed elsewhere");
    const QByteArray backup = repository.exportBackup(samples::database(1, 1, 2));
    EXPECT_EQ(failureOf([&] { repository.restoreBackup(backup, current); }),
              test::externalChangeMessage);
    EXPECT_EQ(test::fileBytes(storeRoot() + QStringLiteral("/lists.json")),
              QByteArray("changed elsewhere"));
    EXPECT_TRUE(test::entriesStartingWith(storeRoot(), QStringLiteral("unreadable-")).isEmpty());
}

TEST_F(BackupsTest, CurrentDataThatCannotBeExportedStopsTheRestore) {
    Repository repository(storeRoot());
    repository.load();
    Database current = withStoredFiles(repository, {"gone"});
    const QByteArray backup = repository.exportBackup(withStoredFiles(repository, {"new"}));
    QFile::remove(repository.attachmentURL(*current.lists[0].sources[0].storedFile));
    const int storedBefore = QDir(sourcesPath()).entryList(QDir::Files).size();
    EXPECT_FALSE(failureOf([&] { repository.restoreBackup(backup, current); }).isEmpty());
    EXPECT_EQ(QDir(sourcesPath()).entryList(QDir::Files).size(), storedBefore + 1);
    EXPECT_TRUE(
        test::entriesStartingWith(storeRoot(), QStringLiteral("before-restore-")).isEmpty());
}

TEST_F(BackupsTest, OldExtensionsAreShortenedAgain) {
    Repository repository(storeRoot());
    const Database current = repository.load();
    BackupEnvelope envelope = envelopeOf(repository.exportBackup(samples::database(1, 1, 2)));
    envelope.database.lists[0].sources[0].storedFile = QStringLiteral("old.abcdefghijklmnop");
    envelope.database.lists[0].sources.append(envelope.database.lists[0].sources[0]);
    envelope.database.lists[0].sources[1].id = samples::uuid(5, 5);
    envelope.database.lists[0].sources[1].storedFile = QStringLiteral("noextension");
    envelope.attachments.insert(QStringLiteral("old.abcdefghijklmnop"), "a");
    envelope.attachments.insert(QStringLiteral("noextension"), "b");
    const Database restored = repository.restoreBackup(backupOf(envelope), current);
    EXPECT_TRUE(restored.lists[0].sources[0].storedFile->endsWith(QStringLiteral(".abcdefghijkl")));
    EXPECT_TRUE(restored.lists[0].sources[1].storedFile->endsWith(QStringLiteral(".bin")));
}

}  // namespace
}  // namespace korvane
