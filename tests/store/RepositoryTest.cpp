#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "StoreTestSupport.h"
#include "records/JsonCoding.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"
#include "tests/support/store/StoreSamples.h"

namespace korvane {
namespace {

class RepositoryTest : public test::JapaneseTest {};

using test::failureOf;
using test::fileBytes;

QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}
QString storePath(const QString& name) {
    return storeRoot() + QLatin1Char('/') + name;
}

QByteArray encoded(const Database& database) {
    return Repository::makeEncoder().encode(database.toJson());
}

TEST_F(RepositoryTest, FirstStartSavesTheDefault) {
    Repository repository(storeRoot());
    EXPECT_FALSE(repository.lastSaved().has_value());
    const Database database = repository.load();
    EXPECT_EQ(database.clients.size(), 1);
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), repository.lastSaved());
    EXPECT_FALSE(QFileInfo::exists(storePath(QStringLiteral("lists.previous.json"))));
    EXPECT_TRUE(QFileInfo(storePath(QStringLiteral("Sources"))).isDir());

    // A second run reads what the first wrote.
    Repository again(storeRoot());
    EXPECT_EQ(again.load(), Database::fromJson(Repository::decode(*repository.lastSaved())));
}

TEST_F(RepositoryTest, DefaultFolderIsInTheDataLocation) {
    Repository repository;
    EXPECT_TRUE(repository.root().endsWith(QStringLiteral("/VastrelStore")));
    EXPECT_TRUE(QFileInfo(repository.root() + QStringLiteral("/Sources")).isDir());
}

TEST_F(RepositoryTest, EverySaveKeepsTheGenerationItReplaces) {
    Repository repository(storeRoot());
    repository.load();
    const Database first = samples::database(1, 3, 1);
    const Database second = samples::database(2, 3, 2);
    repository.save(first);
    repository.save(second);
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.previous.json"))), encoded(first));
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), encoded(second));
    EXPECT_EQ(repository.lastSaved(), encoded(second));
}

TEST_F(RepositoryTest, InvalidDatabaseIsNotWritten) {
    Repository repository(storeRoot());
    repository.load();
    const auto before = fileBytes(storePath(QStringLiteral("lists.json")));
    Database broken = samples::database(1, 2, 1);
    broken.schema = 2;
    EXPECT_FALSE(failureOf([&] { repository.save(broken); }).isEmpty());
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), before);
    EXPECT_FALSE(QFileInfo::exists(storePath(QStringLiteral("lists.previous.json"))));
    EXPECT_EQ(repository.lastSaved(), before);
}

TEST_F(RepositoryTest, SizeLimitOfTheEncodedDatabase) {
    Repository repository(storeRoot());
    repository.load();
    const auto before = fileBytes(storePath(QStringLiteral("lists.json")));
    Database database = samples::database(1, 1, 3);
    database.lists[0].sources[0].originalText.clear();
    const qsizetype base = encoded(database).size();
    database.lists[0].sources[0].originalText =
        QString(Repository::databaseByteLimit - base, QLatin1Char('a'));
    ASSERT_EQ(encoded(database).size(), Repository::databaseByteLimit);
    Database over = database;
    over.lists[0].sources[0].originalText.append(QLatin1Char('a'));

    EXPECT_EQ(failureOf([&] { repository.save(over); }),
              QStringLiteral("保存データが64MBを超えるため、今回の変更は保存しませんでした。バックアップを残して保存データを確認してください。"));
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), before);
    EXPECT_EQ(failureOf([&] { repository.save(database); }), QString());
    EXPECT_EQ(QFileInfo(storePath(QStringLiteral("lists.json"))).size(),
              Repository::databaseByteLimit);
}

TEST_F(RepositoryTest, OutsideChangeStopsEverySave) {
    Repository repository(storeRoot());
    repository.load();
    repository.save(samples::database(1, 2, 1));
    const QByteArray edited = encoded(samples::database(1, 2, 9));
    test::putFile(storePath(QStringLiteral("lists.json")), edited);
    const auto previous = fileBytes(storePath(QStringLiteral("lists.previous.json")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(failureOf([&] { repository.save(samples::database(1, 2, 2)); }),
                  test::externalChangeMessage);
    }
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), edited);
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.previous.json"))), previous);
}

TEST_F(RepositoryTest, SavingBeforeAnyLoadIsRefusedWhenAFileExists) {
    { Repository(storeRoot()).load(); }
    Repository repository(storeRoot());
    EXPECT_EQ(failureOf([&] { repository.save(samples::database(1, 1, 1)); }),
              test::externalChangeMessage);
}

// A store whose "lists.json" failed to load: saves are refused until the previous generation
// is put back, which keeps a copy of the unreadable file.
TEST_F(RepositoryTest, UnreadableStoreRecoversFromThePreviousGeneration) {
    Database badRule = samples::database(1, 1, 4);
    badRule.lists[0].entries[0].name = QStringLiteral("a/b");
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"malformed JSON", "{\"schema\": 1, "},
        {"broken rule", encoded(badRule)},
        {"fractional date", encoded(samples::database(1, 1, 5)).replace("Z\"", ".5Z\"")},
    };
    for (const auto& test : cases) {
        QDir(storeRoot()).removeRecursively();
        const Database good = samples::database(1, 2, 6);
        {
            Repository repository(storeRoot());
            repository.load();
            repository.save(good);
            repository.save(samples::database(1, 2, 7));
        }
        test::putFile(storePath(QStringLiteral("lists.json")), test.content);

        Repository repository(storeRoot());
        EXPECT_THROW(repository.load(), std::exception) << test.name;
        EXPECT_FALSE(repository.lastSaved().has_value());
        EXPECT_EQ(failureOf([&] { repository.save(good); }), test::externalChangeMessage);
        EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), test.content);

        EXPECT_EQ(repository.restorePrevious(), good) << test.name;
        const QStringList copies =
            test::entriesStartingWith(storeRoot(), QStringLiteral("unreadable-"));
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(copies[0].size(), QStringLiteral("unreadable-.json").size() + 36);
        EXPECT_EQ(copies[0].mid(11, 36), copies[0].mid(11, 36).toUpper());
        EXPECT_EQ(fileBytes(storeRoot() + QLatin1Char('/') + copies[0]), test.content);
        EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), encoded(good));
        EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.previous.json"))), encoded(good));
        EXPECT_EQ(failureOf([&] { repository.save(samples::database(1, 2, 8)); }), QString());
    }
}

TEST_F(RepositoryTest, FractionsOfASecondAreNotWritten) {
    Database database = samples::database(1, 1, 1);
    database.lists[0].updatedAt = database.lists[0].updatedAt.addMSecs(250);
    const QByteArray bytes = encoded(database);
    EXPECT_FALSE(bytes.contains(".250"));
    EXPECT_EQ(Database::fromJson(Repository::decode(bytes)).lists[0].updatedAt,
              database.lists[0].updatedAt.addMSecs(-250));
}

TEST_F(RepositoryTest, MissingFileBesideAPreviousGenerationIsNotAFirstStart) {
    const Database good = samples::database(1, 2, 1);
    {
        Repository repository(storeRoot());
        repository.load();
        repository.save(good);
        repository.save(samples::database(1, 2, 2));
    }
    QFile::remove(storePath(QStringLiteral("lists.json")));

    Repository repository(storeRoot());
    EXPECT_EQ(failureOf([&] { repository.load(); }),
              QStringLiteral("保存データ（lists.json）が見つかりません。設定の「前回の保存から復元」で戻せます。"));
    EXPECT_FALSE(QFileInfo::exists(storePath(QStringLiteral("lists.json"))));
    EXPECT_FALSE(repository.lastSaved().has_value());
    // Nothing may push the only good copy out before it is restored.
    EXPECT_EQ(failureOf([&] { repository.save(samples::database(1, 2, 3)); }),
              test::externalChangeMessage);
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.previous.json"))), encoded(good));

    EXPECT_EQ(repository.restorePrevious(), good);
    EXPECT_TRUE(test::entriesStartingWith(storeRoot(), QStringLiteral("unreadable-")).isEmpty());
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), encoded(good));
    EXPECT_EQ(repository.lastSaved(), encoded(good));
}

TEST_F(RepositoryTest, RemovedFileWhileRunningIsWrittenAgain) {
    Repository repository(storeRoot());
    repository.load();
    repository.save(samples::database(1, 1, 1));
    QFile::remove(storePath(QStringLiteral("lists.json")));
    const Database next = samples::database(1, 1, 2);
    repository.save(next);
    EXPECT_EQ(fileBytes(storePath(QStringLiteral("lists.json"))), encoded(next));
}

TEST_F(RepositoryTest, StoredAttachments) {
    Repository repository(storeRoot());
    const struct {
        QString extension;
        QString stored;
    } cases[] = {
        {QStringLiteral("JPG"), QStringLiteral("jpg")},
        {QString(), QStringLiteral("bin")},
        {QStringLiteral("..."), QStringLiteral("bin")},
        {QStringLiteral("tar.gz"), QStringLiteral("targz")},
        {QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("abcdefghijkl")},
        {QStringLiteral("ＰＤＦ"), QStringLiteral("ｐｄｆ")},
    };
    for (const auto& test : cases) {
        const QString name = repository.storeAttachment("bytes", test.extension);
        EXPECT_EQ(name.section(QLatin1Char('.'), 1), test.stored) << test.extension.toStdString();
        EXPECT_EQ(name.section(QLatin1Char('.'), 0, 0).size(), 36);
        EXPECT_EQ(fileBytes(repository.attachmentURL(name)), QByteArray("bytes"));
    }
    EXPECT_EQ(failureOf([&] {
                  repository.storeAttachment(QByteArray(Repository::attachmentByteLimit + 1, 'x'),
                                             QStringLiteral("pdf"));
              }),
              QStringLiteral("1ファイルは150MB以内で指定してください。"));
    const QString largest = repository.storeAttachment(
        QByteArray(Repository::attachmentByteLimit, 'x'), QStringLiteral("pdf"));
    EXPECT_EQ(QFileInfo(repository.attachmentURL(largest)).size(), Repository::attachmentByteLimit);
}

TEST_F(RepositoryTest, StoredNamesStayInsideSources) {
    Repository repository(storeRoot());
    const QString sources = storePath(QStringLiteral("Sources"));
    const QString outside = test::writeTestFile(QStringLiteral("outside.pdf"), "secret");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(sources + QStringLiteral("/escape.pdf")).constData()),
              0);
    const QString inside = repository.storeAttachment("kept", QStringLiteral("pdf"));
    ASSERT_EQ(::symlink(QFile::encodeName(inside).constData(),
                        QFile::encodeName(sources + QStringLiteral("/alias.pdf")).constData()),
              0);

    EXPECT_EQ(failureOf([&] { repository.attachmentURL(QStringLiteral("escape.pdf")); }),
              QStringLiteral("ファイルの参照先を確認できません。"));
    EXPECT_EQ(repository.attachmentURL(QStringLiteral("alias.pdf")),
              sources + QStringLiteral("/alias.pdf"));
    EXPECT_EQ(repository.attachmentURL(QStringLiteral("missing.pdf")),
              sources + QStringLiteral("/missing.pdf"));
    EXPECT_EQ(failureOf([&] { repository.attachmentURL(QStringLiteral("../lists.json")); }),
              QStringLiteral("保存ファイルの参照先が不正です。"));
}

TEST_F(RepositoryTest, StoreFoldersMustNotBeLinks) {
    const QString real = test::testPath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real + QStringLiteral("/Sources")));
    const QString linked = test::testPath(QStringLiteral("linked"));
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(linked).constData()),
              0);
    const QString folderMessage = QStringLiteral(
        "フォルダの参照先を確認できません。リンクではないフォルダを指定してください。");
    EXPECT_EQ(failureOf([&] { Repository repository(linked); }), folderMessage);

    const QString root = test::testPath(QStringLiteral("withLinkedSources"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_EQ(::symlink(QFile::encodeName(real + QStringLiteral("/Sources")).constData(),
                        QFile::encodeName(root + QStringLiteral("/Sources")).constData()),
              0);
    EXPECT_EQ(failureOf([&] { Repository repository(root); }), folderMessage);
}

}  // namespace
}  // namespace korvane
