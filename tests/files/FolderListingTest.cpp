#include "files/FolderListing.h"

#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include "platform/Preferences.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "tests/support/ImportTestSupport.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

const QSet<QString> jpegExtensions{QStringLiteral("jpg"), QStringLiteral("jpeg")};

using test::failureOf;

// The listed paths relative to `folder`.
QStringList relativePaths(const QList<QUrl>& files, const QString& folder) {
    QStringList paths;
    for (const QUrl& file : files) {
        paths.append(QDir(folder).relativeFilePath(file.toLocalFile()));
    }
    return paths;
}

void makeEmptyFiles(const QString& folder, int first, int count) {
    QDir().mkpath(folder);
    for (int i = first; i < first + count; ++i) {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/IMG_%1.JPG").arg(i));
        const int descriptor =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(descriptor, 0);
        ::close(descriptor);
    }
}

class FolderListing : public ::testing::Test {
protected:
    void SetUp() override {
        standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                        QStringLiteral("ja"));
    }
};

TEST_F(FolderListing, ListsMatchingRegularFilesInNaturalOrderAndSkipsWhatItMustNot) {
    const QString root = test::testPath(QStringLiteral("RAW"));
    for (const char* file :
         {"a10.jpg", "a2.JPG", "a1.jpeg", "notes.txt", "jpg", "photo.jpg.txt", "sub2/b.jpg",
          "sub10/b.jpg", "capture one/entered.jpg", "Sub/Deep/c.JPEG", ".hidden.jpg",
          ".cache/d.jpg", "Capture One/e.jpg", "CaptureOne/Cache/f.jpg", "Sub/CaptureOne/g.jpg"}) {
        test::writeTestFile(QStringLiteral("RAW/") + QString::fromUtf8(file), "x");
    }
    const QString outside = test::writeTestFile(QStringLiteral("elsewhere/h.jpg"), "x");
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/link.jpg")));
    ASSERT_TRUE(QFile::link(QFileInfo(outside).path(), root + QStringLiteral("/linked-folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);

    const QList<QUrl> files = ImportService::scanFolder(QUrl::fromLocalFile(root), jpegExtensions);
    EXPECT_EQ(relativePaths(files, root),
              (QStringList{"a1.jpeg", "a2.JPG", "a10.jpg", "capture one/entered.jpg",
                           "Sub/Deep/c.JPEG", "sub2/b.jpg", "sub10/b.jpg"}));
    for (const QUrl& file : files) {
        EXPECT_TRUE(file.isLocalFile());
    }

    const QSet<QString> raw{QStringLiteral("txt")};
    EXPECT_EQ(relativePaths(ImportService::scanFolder(QUrl::fromLocalFile(root + u'/'), raw), root),
              (QStringList{"notes.txt", "photo.jpg.txt"}));
}

TEST_F(FolderListing, RefusesAnythingButARealFolder) {
    const QString root = test::testPath(QStringLiteral("RAW"));
    test::writeTestFile(QStringLiteral("RAW/a.jpg"), "x");
    const QString link = test::testPath(QStringLiteral("RAW-link"));
    ASSERT_TRUE(QFile::link(root, link));
    const QString notFolder = QStringLiteral(
        "フォルダの参照先を確認できません。リンクではないフォルダを指定してください。");
    EXPECT_EQ(
        failureOf([&] { ImportService::scanFolder(QUrl::fromLocalFile(link), jpegExtensions); }),
        notFolder);
    EXPECT_EQ(failureOf([&] {
                  ImportService::scanFolder(QUrl::fromLocalFile(root + QStringLiteral("/a.jpg")),
                                            jpegExtensions);
              }),
              notFolder);
    EXPECT_EQ(failureOf([&] {
                  ImportService::scanFolder(QUrl(QStringLiteral("file://nas") + root),
                                            jpegExtensions);
              }),
              platformWording(PlatformText::folderOnThisComputer));
}

TEST_F(FolderListing, HoldsAtMostOneHundredThousandFiles) {
    const QString root = test::testPath(QStringLiteral("many"));
    makeEmptyFiles(root + QStringLiteral("/first"), 0, 60'000);
    makeEmptyFiles(root + QStringLiteral("/second"), 60'000, 40'000);
    test::writeTestFile(QStringLiteral("many/second/other.cr3"), "x");
    const QList<QUrl> files = ImportService::scanFolder(QUrl::fromLocalFile(root), jpegExtensions);
    ASSERT_EQ(files.size(), 100'000);
    EXPECT_TRUE(files.first().path().endsWith(QStringLiteral("/first/IMG_0.JPG")));
    EXPECT_TRUE(files.last().path().endsWith(QStringLiteral("/second/IMG_99999.JPG")));

    makeEmptyFiles(root + QStringLiteral("/second"), 100'000, 1);
    EXPECT_EQ(
        failureOf([&] { ImportService::scanFolder(QUrl::fromLocalFile(root), jpegExtensions); }),
        QStringLiteral("一度に照合できる写真は10万件までです。フォルダを分けて指定してください。"));
}

TEST_F(FolderListing, AnUnreadablePlaceDropsTheWholeListing) {
    // A folder whose path is longer than the system allows cannot be opened, even by root.
    const QString root = test::testPath(QStringLiteral("deep"));
    test::writeTestFile(QStringLiteral("deep/top.jpg"), "x");
    const QByteArray level(200, 'd');
    constexpr int depth = 22;
    std::vector<int> chain{::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY)};
    ASSERT_GE(chain.back(), 0);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::mkdirat(chain.back(), level.constData(), 0755), 0);
        chain.push_back(::openat(chain.back(), level.constData(), O_RDONLY | O_DIRECTORY));
        ASSERT_GE(chain.back(), 0);
    }
    // Removed here, from the bottom up, because the test folder's own clean-up goes by path.
    const auto removeChain = qScopeGuard([&] {
        ::close(chain.back());
        chain.pop_back();
        while (!chain.empty()) {
            ::unlinkat(chain.back(), level.constData(), AT_REMOVEDIR);
            ::close(chain.back());
            chain.pop_back();
        }
    });

    const QString failure =
        failureOf([&] { ImportService::scanFolder(QUrl::fromLocalFile(root), jpegExtensions); });
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("読めない場所があるため、途中のリストは追加しませんでした。\n")))
        << failure.toStdString();
    EXPECT_GT(
        failure.size(),
        QStringLiteral("読めない場所があるため、途中のリストは追加しませんでした。\n").size());
}

TEST(SortFilesByPath, ComparesWholePathsByNumberIgnoringCaseAndKeepsEqualsInOrder) {
    const auto urls = [](std::initializer_list<const char*> paths) {
        QList<QUrl> list;
        for (const char* path : paths) {
            list.append(QUrl::fromLocalFile(QString::fromUtf8(path)));
        }
        return list;
    };
    const struct {
        QList<QUrl> input;
        QList<QUrl> sorted;
    } cases[] = {
        {urls({"/p/a10.jpg", "/p/a2.JPG", "/p/a1.jpeg"}),
         urls({"/p/a1.jpeg", "/p/a2.JPG", "/p/a10.jpg"})},
        {urls({"/p/B.jpg", "/p/a.jpg", "/p/A.JPG"}), urls({"/p/a.jpg", "/p/A.JPG", "/p/B.jpg"})},
        {urls({"/p/A.JPG", "/p/a.jpg"}), urls({"/p/A.JPG", "/p/a.jpg"})},
        {urls({"/p/day10/a.jpg", "/p/day9/z.jpg"}), urls({"/p/day9/z.jpg", "/p/day10/a.jpg"})},
        {urls({"/p/é.jpg", "/p/e.jpg", "/p/f.jpg"}), urls({"/p/e.jpg", "/p/é.jpg", "/p/f.jpg"})},
        {urls({"/p/IMG_0100.jpg", "/p/IMG_99.jpg"}), urls({"/p/IMG_99.jpg", "/p/IMG_0100.jpg"})},
        {{}, {}},
    };
    for (const auto& c : cases) {
        QList<QUrl> files = c.input;
        sortFilesByPath(files);
        EXPECT_EQ(files, c.sorted)
            << (c.input.isEmpty() ? "empty" : c.input.first().toString().toStdString());
    }
}

}  // namespace
}  // namespace korvane
