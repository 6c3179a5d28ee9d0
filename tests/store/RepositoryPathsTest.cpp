#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "StoreTestSupport.h"
#include "store/LegacyImport.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"
#include "tests/support/store/StoreSamples.h"

namespace korvane {
namespace {

class RepositoryPathsTest : public test::JapaneseTest {};

using test::HostileEntry;

QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}
QString storePath(const QString& name) {
    return storeRoot() + QLatin1Char('/') + name;
}

const HostileEntry hostileEntries[] = {HostileEntry::link, HostileEntry::fifo, HostileEntry::folder,
                                       HostileEntry::oversized};

QByteArray encoded(const Database& database) {
    return Repository::makeEncoder().encode(database.toJson());
}

struct ReadPath {
    const char* name;
    // Sets up the store (or a former data folder) and gives the path that the action reads.
    std::function<QString()> prepare;
    qint64 limit;
    std::function<void()> action;
};

QString formerFolder() {
    return test::testPath(QStringLiteral("former"));
}

void writeFormerData(const QString& storedPath) {
    QJsonObject source{{QStringLiteral("id"), QStringLiteral("s1")}};
    if (!storedPath.isEmpty()) {
        source.insert(QStringLiteral("storedPath"), storedPath);
    }
    const QJsonObject project{{QStringLiteral("id"), QStringLiteral("p1")},
                              {QStringLiteral("title"), QStringLiteral("案件")},
                              {QStringLiteral("entries"), QJsonArray()},
                              {QStringLiteral("sources"), QJsonArray{source}}};
    const QJsonObject top{{QStringLiteral("schema"), 1},
                          {QStringLiteral("clients"), QJsonArray()},
                          {QStringLiteral("projects"), QJsonArray{project}}};
    QDir().mkpath(formerFolder());
    test::putFile(formerFolder() + QStringLiteral("/案件と設定.json"), QJsonDocument(top).toJson());
}

// Every file the repository reads is opened without following a link, refuses what is not a
// regular file without blocking on it, and never reads past its limit.
TEST_F(RepositoryPathsTest, ReadsRefuseLinksPipesFoldersAndOversizedFiles) {
    const ReadPath paths[] = {
        {"lists.json", [] { return storePath(QStringLiteral("lists.json")); },
         Repository::databaseByteLimit, [] { Repository(storeRoot()).load(); }},
        {"lists.json before a save", [] { return storePath(QStringLiteral("lists.json")); },
         Repository::databaseByteLimit,
         [] {
             Repository repository(storeRoot());
             repository.save(samples::database(1, 1, 1));
         }},
        {"lists.previous.json", [] { return storePath(QStringLiteral("lists.previous.json")); },
         Repository::databaseByteLimit, [] { Repository(storeRoot()).restorePrevious(); }},
        {"stored file of a backup", [] { return storePath(QStringLiteral("Sources/kept.pdf")); },
         Repository::attachmentByteLimit,
         [] {
             Database database = samples::database(1, 1, 1);
             database.lists[0].sources[0].storedFile = QStringLiteral("kept.pdf");
             Repository(storeRoot()).exportBackup(database);
         }},
        {"former data file",
         [] {
             QDir().mkpath(formerFolder());
             return formerFolder() + QStringLiteral("/案件と設定.json");
         },
         64'000'000,
         [] {
             Repository repository(storeRoot());
             importLegacyData(QUrl::fromLocalFile(formerFolder()), repository, Database{});
         }},
        {"former source file",
         [] {
             const QString path = formerFolder() + QStringLiteral("/kept/source.pdf");
             writeFormerData(path);
             QDir().mkpath(formerFolder() + QStringLiteral("/kept"));
             return path;
         },
         150'000'000,
         [] {
             Repository repository(storeRoot());
             importLegacyData(QUrl::fromLocalFile(formerFolder()), repository, Database{});
         }},
    };
    for (const ReadPath& path : paths) {
        for (const HostileEntry kind : hostileEntries) {
            QDir(storeRoot()).removeRecursively();
            QDir(formerFolder()).removeRecursively();
            QDir(test::testPath(QStringLiteral("elsewhere"))).removeRecursively();
            { Repository repository(storeRoot()); }
            const QString target = path.prepare();
            test::makeHostileEntry(target, kind, path.limit + 1);
            const std::string label = std::string(path.name) + " " + test::hostileEntryName(kind);
            QString expected = test::messageFor(kind);
            if (std::string(path.name) == "stored file of a backup" && kind == HostileEntry::link) {
                // Stored names are located first, and a link out of "Sources" goes no further.
                expected = QStringLiteral("ファイルの参照先を確認できません。");
            }
            if (std::string(path.name) == "former source file" && kind == HostileEntry::link) {
                // A kept path is resolved first; a link out of the folder is reported, not read.
                Repository repository(storeRoot());
                const LegacyImportResult result =
                    importLegacyData(QUrl::fromLocalFile(formerFolder()), repository, Database{});
                EXPECT_EQ(result.warnings.size(), 1) << label;
                continue;
            }
            EXPECT_EQ(test::failureOf(path.action), expected) << label;
        }
    }
}

// The copy of an unreadable "lists.json" is of the entry itself: a link stays a link to the
// same place and a pipe is not opened for reading.
TEST_F(RepositoryPathsTest, RecoveryCopiesTheEntryItself) {
    for (const HostileEntry kind : {HostileEntry::link, HostileEntry::fifo}) {
        QDir(storeRoot()).removeRecursively();
        QDir(test::testPath(QStringLiteral("elsewhere"))).removeRecursively();
        const Database good = samples::database(1, 1, 1);
        {
            Repository repository(storeRoot());
            repository.save(good);
            repository.save(samples::database(1, 1, 2));
        }
        QFile::remove(storePath(QStringLiteral("lists.json")));
        test::makeHostileEntry(storePath(QStringLiteral("lists.json")), kind, 0);

        Repository repository(storeRoot());
        EXPECT_THROW(repository.load(), std::exception);
        EXPECT_EQ(repository.restorePrevious(), good);
        const QStringList copies =
            test::entriesStartingWith(storeRoot(), QStringLiteral("unreadable-"));
        ASSERT_EQ(copies.size(), 1);
        const QFileInfo copy(storeRoot() + QLatin1Char('/') + copies[0]);
        if (kind == HostileEntry::link) {
            EXPECT_TRUE(copy.isSymLink());
            EXPECT_EQ(copy.symLinkTarget(),
                      test::testPath(QStringLiteral("elsewhere/target.json")));
            EXPECT_EQ(test::fileBytes(test::testPath(QStringLiteral("elsewhere/target.json"))),
                      QByteArray("{}"));
        } else {
            struct stat status {};
            ASSERT_EQ(::lstat(QFile::encodeName(copy.filePath()).constData(), &status), 0);
            EXPECT_TRUE(S_ISFIFO(status.st_mode));
        }
        const QFileInfo current(storePath(QStringLiteral("lists.json")));
        EXPECT_FALSE(current.isSymLink());
        EXPECT_EQ(test::fileBytes(current.filePath()), encoded(good));
    }
}

// A link planted where the repository writes is replaced by the file; its target keeps its
// content.
TEST_F(RepositoryPathsTest, WritesReplacePlantedLinks) {
    const QString target = test::writeTestFile(QStringLiteral("victim.txt"), "untouched");
    const auto plant = [&](const QString& path) {
        QFile::remove(path);
        ASSERT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
            0);
    };
    Repository repository(storeRoot());
    repository.save(samples::database(1, 1, 1));
    plant(storePath(QStringLiteral("lists.previous.json")));
    repository.save(samples::database(1, 1, 2));
    EXPECT_FALSE(QFileInfo(storePath(QStringLiteral("lists.previous.json"))).isSymLink());
    EXPECT_EQ(test::fileBytes(storePath(QStringLiteral("lists.previous.json"))),
              encoded(samples::database(1, 1, 1)));

    plant(storePath(QStringLiteral("lists.json")));
    Repository restarted(storeRoot());
    EXPECT_THROW(restarted.load(), std::exception);
    restarted.restorePrevious();
    EXPECT_FALSE(QFileInfo(storePath(QStringLiteral("lists.json"))).isSymLink());
    EXPECT_EQ(test::fileBytes(target), QByteArray("untouched"));
}

}  // namespace
}  // namespace korvane
