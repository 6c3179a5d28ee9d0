#include "WorkspaceTestSupport.h"
#include "records/AppFailure.h"
#include "store/Repository.h"

namespace korvane::test {
namespace {

using ChangePath = StoreTest;

TEST_F(ChangePath, savesPublishesAndStampsOnlyTheChangedList) {
    ASSERT_TRUE(store().createList(QStringLiteral("B"), std::nullopt));
    const Database before = store().db();
    harness.clock->advance(60);
    QSignalSpy published(&store(), &WorkspaceStore::dbChanged);

    ASSERT_TRUE(store().updateList(before.lists.first().id,
                                   [](PhotoList& list) { list.title = QStringLiteral("A"); }));

    EXPECT_EQ(published.count(), 1);
    const Database after = store().db();
    EXPECT_EQ(after.lists.first().title, QStringLiteral("A"));
    EXPECT_EQ(after.lists.first().updatedAt, harness.clock->now());
    EXPECT_EQ(after.lists.at(1), before.lists.at(1));
    EXPECT_EQ(after.activeListID, before.activeListID);
    EXPECT_EQ(StoreHarness::readDatabase(), after);
}

TEST_F(ChangePath, refusalsLeaveTheDatabaseAsItWas) {
    struct Case {
        const char* label;
        std::function<void(ChangePath&)> prepare;
        std::optional<QUuid> listID;
        bool throws;
        QString message;
    };
    const QList<Case> cases{
        {"no list with the id", [](ChangePath&) {}, QUuid::createUuid(), false,
         QStringLiteral("リストを開いてください。")},
        {"the change throws", [](ChangePath&) {}, std::nullopt, true, QStringLiteral("壊れた変更")},
        {"the save is refused", [](ChangePath& t) { t.changeStoredFileOutside(); }, std::nullopt,
         false, externalChangeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        harness.makeStore();
        c.prepare(*this);
        const Database before = store().db();
        harness.clock->advance(60);
        QSignalSpy published(&store(), &WorkspaceStore::dbChanged);

        const bool saved = store().updateList(c.listID, [&c](PhotoList& list) {
            list.title = QStringLiteral("changed");
            if (c.throws) {
                throw AppFailure(QStringLiteral("壊れた変更"));
            }
        });

        EXPECT_FALSE(saved);
        EXPECT_EQ(error(), c.message);
        EXPECT_EQ(store().db(), before);
        EXPECT_EQ(published.count(), 0);
        EXPECT_FALSE(store().storageFailed());
    }
}

TEST_F(ChangePath, withoutAnActiveListNothingIsSaved) {
    Database database = store().db();
    database.activeListID.reset();
    harness.dropStore();
    Repository repository(StoreHarness::storeRoot());
    repository.load();
    repository.save(database);
    harness.makeStore();

    EXPECT_FALSE(store().updateList(std::nullopt, [](PhotoList&) {}));
    EXPECT_EQ(error(), QStringLiteral("リストを開いてください。"));
    EXPECT_EQ(StoreHarness::readDatabase(), database);
}

TEST_F(ChangePath, aChangeThatThrowsShowsItsOwnErrorEvenWhileStorageHasFailed) {
    writeTestFile(QStringLiteral("broken/lists.json"), "{");
    WorkspaceStore& broken = harness.makeStore(testPath(QStringLiteral("broken")));
    ASSERT_TRUE(broken.storageFailed());

    EXPECT_FALSE(broken.updateList(
        std::nullopt, [](PhotoList&) { throw AppFailure(QStringLiteral("壊れた変更")); }));
    EXPECT_EQ(broken.error(), QStringLiteral("壊れた変更"));
    EXPECT_FALSE(broken.updateList(std::nullopt, [](PhotoList&) {}));
    EXPECT_EQ(broken.error(), guardText);
}

TEST_F(ChangePath, aFailedSaveSetsNoFollowUpState) {
    addNames({QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")});
    store().setStatus(QString());
    const PhotoList list = active();
    store().setSelectedRow(list.entries.first().id);
    changeStoredFileOutside();

    store().clearList();
    EXPECT_EQ(error(), externalChangeText);
    EXPECT_FALSE(store().clearedNames().has_value());
    EXPECT_EQ(store().selectedRow(), list.entries.first().id);
    EXPECT_TRUE(store().status().isEmpty());

    store().excludeSelectedRow();
    EXPECT_EQ(store().selectedRow(), list.entries.first().id);

    EXPECT_FALSE(store().createList(QStringLiteral("C"), std::nullopt));
    store().setTab(MainTab::history);
    EXPECT_FALSE(store().createList(QStringLiteral("C"), std::nullopt));
    EXPECT_EQ(store().tab(), MainTab::history);
    EXPECT_EQ(store().db().lists.size(), 1);
    EXPECT_EQ(active(), list);
}

TEST_F(ChangePath, openingAListStampsItAndClosesTheSheet) {
    const PhotoList first = active();
    ASSERT_TRUE(store().createList(QStringLiteral("B"), std::nullopt));
    const PhotoList second = active();
    harness.clock->advance(90);
    store().present(AppSheet::catalog);
    store().setStatus(QStringLiteral("x"));
    store().setSelectedRow(QUuid::createUuid());

    store().openList(first.id);

    EXPECT_EQ(active().id, first.id);
    EXPECT_EQ(active().lastOpenedAt, harness.clock->now());
    EXPECT_EQ(active().updatedAt, first.updatedAt);
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_FALSE(store().selectedRow().has_value());
    EXPECT_TRUE(store().status().isEmpty());

    // The list already open is opened again all the same.
    harness.clock->advance(5);
    store().present(AppSheet::catalog);
    store().openList(first.id);
    EXPECT_EQ(active().lastOpenedAt, harness.clock->now());
    EXPECT_FALSE(store().sheet().has_value());

    const Database before = store().db();
    store().present(AppSheet::catalog);
    store().openList(QUuid::createUuid());
    EXPECT_EQ(error(), QStringLiteral("リストが見つかりません。"));
    EXPECT_EQ(store().db(), before);
    EXPECT_EQ(store().sheet(), AppSheet::catalog);
    EXPECT_NE(second.id, first.id);
}

TEST_F(ChangePath, fixedFormsStampAndSaveAlsoWhenNothingElseChanges) {
    const PhotoList before = active();
    harness.clock->advance(30);
    ASSERT_TRUE(store().includeAllNames());
    EXPECT_EQ(active().updatedAt, harness.clock->now());
    harness.clock->advance(30);
    ASSERT_TRUE(store().markAllReviewed());
    harness.clock->advance(30);
    ASSERT_TRUE(store().clearReference());
    EXPECT_EQ(active().updatedAt, harness.clock->now());
    ASSERT_TRUE(store().setArchived(std::nullopt, true));
    EXPECT_TRUE(active().archived);
    EXPECT_EQ(store().db().activeListID, before.id);
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
}

TEST_F(ChangePath, theSelectedRowIsGoneOnceItsEntriesAreExcluded) {
    addNames({QStringLiteral("_0928_0001"), QStringLiteral("_0928_0001.JPG"),
              QStringLiteral("_0928_0002")});
    const PhotoList list = active();
    store().setSelectedRow(list.entries.first().id);
    ASSERT_TRUE(store().selectedNameRow().has_value());
    EXPECT_EQ(store().selectedNameRow()->entryIDs.size(), 2);

    store().excludeSelectedRow();
    EXPECT_FALSE(store().selectedRow().has_value());
    store().setSelectedRow(list.entries.first().id);
    EXPECT_FALSE(store().selectedNameRow().has_value());
    EXPECT_TRUE(active().entries.at(0).excluded);
    EXPECT_TRUE(active().entries.at(1).excluded);
    EXPECT_FALSE(active().entries.at(2).excluded);
}

}  // namespace
}  // namespace korvane::test
