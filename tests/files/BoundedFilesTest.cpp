#include "files/BoundedFiles.h"

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "platform/Preferences.h"
#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "tests/support/ImportTestSupport.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

using test::failureOf;

QUrl fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path);
}

class BoundedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                        QStringLiteral("ja"));
    }
};

const QString outsideFile = platformWordingKey(PlatformText::fileOnThisComputer);
const QString notSafe =
    QStringLiteral("ファイルを安全に開けません。リンクではなく元のファイルを指定してください。");
const QString notRegular = QStringLiteral("通常のファイルを指定してください。");
const QString tooLarge = QStringLiteral("ファイルが読み込み上限を超えています。");
const QString grew = QStringLiteral("読み込み中にファイルが上限を超えました。");
const QString notFolder =
    QStringLiteral("フォルダの参照先を確認できません。リンクではないフォルダを指定してください。");

TEST_F(BoundedFiles, TellsLocalFileUrlsApart) {
    const struct {
        const char* url;
        bool local;
    } cases[] = {
        {"file:///Users/me/a.pdf", true},  {"file://localhost/Users/me/a.pdf", true},
        {"file:/Users/me/a.pdf", true},    {"file://server/Users/me/a.pdf", false},
        {"file://127.0.0.1/a.pdf", false}, {"http://localhost/a.pdf", false},
        {"https:///a.pdf", false},         {"/Users/me/a.pdf", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImportService::isLocalFileURL(QUrl(QString::fromUtf8(c.url))), c.local) << c.url;
    }
}

TEST_F(BoundedFiles, ReadsWholeFilesUpToTheLimitAndNotOneByteMore) {
    const qint64 severalChunks = 3 * 1'048'576 + 5;
    const struct {
        qint64 size;
        qint64 limit;
        bool reads;
    } cases[] = {
        {0, 1, true},
        {10, 10, true},
        {11, 10, false},
        {1, 1, true},
        {2, 1, false},
        {severalChunks, severalChunks, true},
        {severalChunks, severalChunks - 1, false},
    };
    // One buffer kept over every case, as a repeated reader keeps it: a shorter file after a
    // longer one must not come back with the longer one's tail.
    QByteArray kept(2 * severalChunks, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, limit " << c.limit);
        QByteArray content(c.size, '\0');
        for (qint64 i = 0; i < c.size; ++i) {
            content[i] = static_cast<char>(i * 7);
        }
        const QString path =
            test::writeTestFile(QStringLiteral("file%1-%2").arg(c.size).arg(c.limit), content);
        if (c.reads) {
            EXPECT_EQ(ImportService::readFile(fileUrl(path), c.limit), content);
            ImportService::readFileInto(fileUrl(path), c.limit, kept);
            EXPECT_EQ(kept, content);
        } else {
            EXPECT_EQ(failureOf([&] { ImportService::readFile(fileUrl(path), c.limit); }),
                      tooLarge);
            EXPECT_EQ(failureOf([&] { ImportService::readFileInto(fileUrl(path), c.limit, kept); }),
                      tooLarge);
        }
    }
}

TEST_F(BoundedFiles, RefusesWhatIsNotAPlainLocalFile) {
    const QString file = test::writeTestFile(QStringLiteral("real.txt"), "content");
    const QString folder = test::testPath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    const QString fileLink = test::testPath(QStringLiteral("file-link.txt"));
    const QString folderLink = test::testPath(QStringLiteral("folder-link"));
    const QString pipe = test::testPath(QStringLiteral("pipe"));
    ASSERT_TRUE(QFile::link(file, fileLink));
    ASSERT_TRUE(QFile::link(folder, folderLink));
    // Nobody writes to the pipe: a read that waited for a writer would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const struct {
        QUrl url;
        qint64 limit;
        QString failure;
    } cases[] = {
        {fileUrl(file), 0, outsideFile},
        {fileUrl(file), -1, outsideFile},
        {QUrl(QStringLiteral("file://server") + file), 100, outsideFile},
        {QUrl(QStringLiteral("https://localhost") + file), 100, outsideFile},
        {fileUrl(fileLink), 100, notSafe},
        {fileUrl(folderLink), 100, notSafe},
        {fileUrl(test::testPath(QStringLiteral("missing.txt"))), 100, notSafe},
        // The system would stop at the NUL byte and open "real.txt".
        {QUrl(QStringLiteral("file://") + file + QStringLiteral("%00.jpg")), 100, notSafe},
        {fileUrl(folder), 100, notRegular},
        {fileUrl(pipe), 100, notRegular},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf([&] { ImportService::readFile(c.url, c.limit); }), c.failure)
            << c.url.toString().toStdString();
    }
    EXPECT_EQ(ImportService::readFile(QUrl(QStringLiteral("file://localhost") + file), 100),
              "content");
}

TEST_F(BoundedFiles, EnforcesTheLimitOnWhatIsReadNotOnWhatTheSizeSaid) {
    // Files of the process file system report a size of 0 and then give their text: for the
    // reader they are files that grow after their size was taken.
    const QUrl status = fileUrl(QStringLiteral("/proc/self/status"));
    EXPECT_EQ(failureOf([&] { ImportService::readFile(status, 100); }), grew);
    const QByteArray whole = ImportService::readFile(status, 1'000'000);
    EXPECT_GT(whole.size(), 100);
    EXPECT_TRUE(whole.startsWith("Name:"));
}

TEST_F(BoundedFiles, PassesAReadErrorOnAsTheSystemsError) {
    // Reading the start of the process's own memory fails with EIO: address 0 is never mapped.
    const QUrl memory = fileUrl(QStringLiteral("/proc/self/mem"));
    const int probe = ImportService::openFileNoFollow(memory);
    if (probe < 0) {
        GTEST_SKIP() << "this system does not let a process open its own memory";
    }
    ::close(probe);
    try {
        ImportService::readFile(memory, 100);
        ADD_FAILURE() << "the read succeeded";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.errorNumber(), EIO);
        EXPECT_FALSE(error.description().isEmpty());
    }
}

TEST_F(BoundedFiles, OpensWithoutFollowingLinksOrBlocking) {
    const QString file = test::writeTestFile(QStringLiteral("a.txt"), "a");
    const QString link = test::testPath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    const int descriptor = ImportService::openFileNoFollow(fileUrl(file));
    EXPECT_GE(descriptor, 0);
    EXPECT_TRUE(::fcntl(descriptor, F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(::fcntl(descriptor, F_GETFL) & O_NONBLOCK);
    ::close(descriptor);
    errno = 0;
    EXPECT_EQ(ImportService::openFileNoFollow(fileUrl(link)), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(ImportService::openFileNoFollow(QUrl(QStringLiteral("https://example.com/a.txt"))),
              -1);
}

TEST_F(BoundedFiles, ChecksForARealLocalFolder) {
    const QString folder = test::testPath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    const QString link = test::testPath(QStringLiteral("photos-link"));
    ASSERT_TRUE(QFile::link(folder, link));
    const QString file = test::writeTestFile(QStringLiteral("a.jpg"), "x");

    EXPECT_EQ(failureOf([&] { ImportService::checkFolder(fileUrl(folder)); }),
              QStringLiteral("<no failure>"));
    EXPECT_EQ(failureOf([&] { ImportService::checkFolder(fileUrl(folder + u'/')); }),
              QStringLiteral("<no failure>"));
    const struct {
        QUrl url;
        QString failure;
    } cases[] = {
        {fileUrl(link), notFolder},
        {fileUrl(link + u'/'), notFolder},
        {fileUrl(link + QStringLiteral("//")), notFolder},
        {fileUrl(file), notFolder},
        {fileUrl(test::testPath(QStringLiteral("missing"))), notFolder},
        {QUrl(QStringLiteral("file://server") + folder),
         platformWording(PlatformText::folderOnThisComputer)},
        {QUrl(QStringLiteral("smb://localhost") + folder),
         platformWording(PlatformText::folderOnThisComputer)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf([&] { ImportService::checkFolder(c.url); }), c.failure)
            << c.url.toString().toStdString();
    }
}

}  // namespace
}  // namespace korvane
