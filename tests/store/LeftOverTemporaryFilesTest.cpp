#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "StoreTestSupport.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"
#include "tests/support/store/StoreSamples.h"

namespace korvane {
namespace {

class LeftOverTemporaryFilesTest : public test::JapaneseTest {};

QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}
QString storePath(const QString& name) {
    return storeRoot() + QLatin1Char('/') + name;
}

bool entryExists(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// What a save killed before its rename leaves is removed when the store is next loaded, before
// anything is written; a link of such a name, and every other name, stays as it is.
TEST_F(LeftOverTemporaryFilesTest, LoadRemovesOnlyTheDocumentsOwnLeftOvers) {
    const QStringList removed = {
        QStringLiteral(".lists.json.0123456789abcdef.tmp"),
        QStringLiteral(".lists.previous.json.fedcba9876543210.tmp"),
    };
    const QStringList kept = {
        QStringLiteral(".lists.json.0123456789ABCDEF.tmp"),
        QStringLiteral(".lists.json.0123456789abcde.tmp"),
        QStringLiteral(".lists.json.0123456789abcdef.tmp~"),
        QStringLiteral("lists.json.0123456789abcdef.tmp"),
        QStringLiteral(".lists.jsonx.0123456789abcdef.tmp"),
        QStringLiteral(".other.json.0123456789abcdef.tmp"),
        QStringLiteral(".before-restore-X.vastrelbackup.0123456789abcdef.tmp"),
        QStringLiteral("Sources/.A.pdf.0123456789abcdef.tmp"),
    };
    const QString outside = test::writeTestFile(QStringLiteral("outside.json"), "not the store's");
    const QString link = QStringLiteral(".lists.json.00000000000000aa.tmp");
    const QString folder = QStringLiteral(".lists.previous.json.00000000000000bb.tmp");

    for (const bool firstStart : {true, false}) {
        const char* label = firstStart ? "first start" : "later start";
        QDir(storeRoot()).removeRecursively();
        if (!firstStart) {
            Repository repository(storeRoot());
            repository.load();
            repository.save(samples::database(1, 2, 1));
        }
        QDir().mkpath(storePath(QStringLiteral("Sources")));
        for (const QString& name : removed + kept) {
            test::putFile(storePath(name), "left over");
        }
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                            QFile::encodeName(storePath(link)).constData()),
                  0);
        ASSERT_TRUE(QDir().mkpath(storePath(folder)));

        Repository repository(storeRoot());
        EXPECT_NO_THROW(repository.load()) << label;
        for (const QString& name : removed) {
            EXPECT_FALSE(entryExists(storePath(name))) << label << " " << name.toStdString();
        }
        for (const QString& name : kept + QStringList{link, folder}) {
            EXPECT_TRUE(entryExists(storePath(name))) << label << " " << name.toStdString();
        }
        EXPECT_TRUE(QFileInfo(storePath(link)).isSymLink()) << label;
        EXPECT_EQ(test::fileBytes(outside), QByteArray("not the store's")) << label;
        EXPECT_TRUE(QFileInfo(storePath(QStringLiteral("lists.json"))).isFile()) << label;
    }
}

// A store whose "lists.json" cannot be read still loses its left-overs: the load fails for its
// own reason, not for them.
TEST_F(LeftOverTemporaryFilesTest, AFailedLoadStillRemovesThem) {
    { Repository(storeRoot()).load(); }
    test::putFile(storePath(QStringLiteral("lists.json")), "broken");
    const QString leftOver = storePath(QStringLiteral(".lists.json.0123456789abcdef.tmp"));
    test::putFile(leftOver, "left over");
    Repository repository(storeRoot());
    EXPECT_THROW(repository.load(), std::exception);
    EXPECT_FALSE(entryExists(leftOver));
    EXPECT_EQ(test::fileBytes(storePath(QStringLiteral("lists.json"))), QByteArray("broken"));
}

}  // namespace
}  // namespace korvane
