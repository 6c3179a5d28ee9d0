#include <QDir>

#include "WorkspaceTestSupport.h"
#include "records/PlatformWording.h"
#include "workspace/RawFolderListing.h"

namespace korvane::test {
namespace {

using RawComparison = StoreTest;

TEST(RawFolderListing, relativePathsComeFromThePathsNotFromTheirLengths) {
    struct Case {
        QString folder;
        QString file;
        std::optional<QString> relative;
    };
    const QList<Case> cases{
        {"/photos", "/photos/A.NEF", QStringLiteral("A.NEF")},
        {"/photos/", "/photos/sub/B.cr3", QStringLiteral("sub/B.cr3")},
        {"/", "/A.NEF", QStringLiteral("A.NEF")},
        {"/", "/photos/A.NEF", QStringLiteral("photos/A.NEF")},
        {"/photos", "/photos2/A.NEF", std::nullopt},
        {"/photos", "/other/A.NEF", std::nullopt},
        {"/photos", "/photos", std::nullopt},
        {"photos", "photos/A.NEF", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.folder + QStringLiteral(" | ") + c.file).toStdString());
        EXPECT_EQ(relativePathBelow(c.folder, c.file), c.relative);
    }
    const QList<ReferenceFile> files = referenceFiles(
        QStringLiteral("/photos/"), {QUrl::fromLocalFile(QStringLiteral("/photos/sub/B.cr3")),
                                     QUrl::fromLocalFile(QStringLiteral("/elsewhere/C.cr3"))});
    EXPECT_EQ(files,
              (QList<ReferenceFile>{{QStringLiteral("B.cr3"), QStringLiteral("sub/B.cr3")}}));
    EXPECT_EQ(folderDisplayName(QStringLiteral("/photos/shoot/")), QStringLiteral("shoot"));
}

TEST_F(RawComparison, storesTheRawFilesOfTheChosenFolderWithTheList) {
    writeTestFile(QStringLiteral("raw/A.NEF"), "n");
    writeTestFile(QStringLiteral("raw/sub/B.cr3"), "c");
    writeTestFile(QStringLiteral("raw/C.jpg"), "j");
    const QString folder = testPath(QStringLiteral("raw"));
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(folder + QLatin1Char('/'))});
    const QUuid listID = active().id;

    store().compareRawFolder();

    ASSERT_EQ(harness.panels->openPanels().size(), 1);
    const OpenPanelRequest& asked = harness.panels->openPanels().first();
    EXPECT_EQ(asked.title, QStringLiteral("RAWフォルダと照合（任意）"));
    EXPECT_FALSE(asked.canChooseFiles);
    EXPECT_TRUE(asked.canChooseDirectories);
    EXPECT_FALSE(asked.allowsMultipleSelection);
    EXPECT_TRUE(store().busy());
    EXPECT_EQ(store().progress(), QStringLiteral("RAWのファイル名を照合しています…"));

    // The list for which the comparison started gets the listing, whichever list is open now.
    ASSERT_TRUE(store().createList(QStringLiteral("other"), std::nullopt));
    harness.clock->advance(20);
    harness.executor->drain();

    EXPECT_FALSE(store().busy());
    EXPECT_FALSE(store().error().has_value());
    EXPECT_EQ(store().status(),
              QStringLiteral("RAW 2件の名前と照合しました。リストの名前は省いていません。"));
    EXPECT_FALSE(active().reference.has_value());
    const PhotoList compared = store().db().lists.first();
    ASSERT_EQ(compared.id, listID);
    ASSERT_TRUE(compared.reference.has_value());
    EXPECT_EQ(compared.reference->folderName, QStringLiteral("raw"));
    EXPECT_EQ(compared.reference->checkedAt, harness.clock->now());
    EXPECT_EQ(compared.reference->files,
              (QList<ReferenceFile>{{QStringLiteral("A.NEF"), QStringLiteral("A.NEF")},
                                    {QStringLiteral("B.cr3"), QStringLiteral("sub/B.cr3")}}));
}

TEST_F(RawComparison, failuresKeepTheEarlierReference) {
    writeTestFile(QStringLiteral("raw/A.NEF"), "n");
    writeTestFile(QStringLiteral("jpegs/C.jpg"), "j");
    harness.panels->expectOpenPanel(
        QList<QUrl>{QUrl::fromLocalFile(testPath(QStringLiteral("raw")))});
    store().compareRawFolder();
    harness.executor->drain();
    const std::optional<RawReference> earlier = active().reference;
    ASSERT_TRUE(earlier.has_value());

    struct Case {
        const char* label;
        QUrl folder;
        QString message;
    };
    const QList<Case> cases{
        {"only JPEG files", QUrl::fromLocalFile(testPath(QStringLiteral("jpegs"))),
         QStringLiteral("対応するRAWが見つかりません。")},
        {"not a folder", QUrl::fromLocalFile(testPath(QStringLiteral("raw/A.NEF"))),
         QStringLiteral(
             "フォルダの参照先を確認できません。リンクではないフォルダを指定してください。")},
        {"not a local folder", QUrl(QStringLiteral("https://example.com/raw")),
         platformWording(PlatformText::folderOnThisComputer)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store().setStatus(QString());
        harness.panels->expectOpenPanel(QList<QUrl>{c.folder});
        store().compareRawFolder();
        harness.executor->drain();
        EXPECT_EQ(error(), c.message);
        EXPECT_FALSE(store().busy());
        EXPECT_EQ(active().reference, earlier);
        EXPECT_TRUE(store().status().isEmpty());
    }

    // A cancelled panel, or no active list, starts nothing.
    harness.panels->expectOpenPanel(std::nullopt);
    store().compareRawFolder();
    EXPECT_FALSE(store().busy());
    EXPECT_EQ(harness.executor->pendingJobs(), 0u);
}

TEST_F(RawComparison, filesOutsideTheFolderAreLeftOut) {
    const QString folder = testPath(QStringLiteral("raw"));
    harness.scanFolder = [folder](const QUrl&, const QSet<QString>&) {
        return QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/A.NEF")),
                           QUrl::fromLocalFile(folder + QStringLiteral("2/B.NEF"))};
    };
    harness.makeStore();
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(folder)});
    store().compareRawFolder();
    harness.executor->drain();
    ASSERT_TRUE(active().reference.has_value());
    EXPECT_EQ(active().reference->files,
              (QList<ReferenceFile>{{QStringLiteral("A.NEF"), QStringLiteral("A.NEF")}}));
    EXPECT_EQ(store().status(),
              QStringLiteral("RAW 1件の名前と照合しました。リストの名前は省いていません。"));
}

}  // namespace
}  // namespace korvane::test
