#include "StoreTestSupport.h"
#include "store/DatabaseListEdits.h"

namespace korvane::test {
namespace {

using DatabaseListEdits = JapaneseTest;

TEST_F(DatabaseListEdits, replacingPutsTheListInItsPlaceOrRefuses) {
    Database database = Database::init();
    database.lists.append(PhotoList{});
    database.lists.append(PhotoList{});
    PhotoList changed = database.lists.at(1);
    changed.title = QStringLiteral("changed");
    const Database before = database;

    replaceList(database, changed.id, changed);
    EXPECT_EQ(database.lists.at(1), changed);
    EXPECT_EQ(database.lists.at(0), before.lists.at(0));
    EXPECT_EQ(database.lists.at(2), before.lists.at(2));

    const Database kept = database;
    for (const std::optional<QUuid>& id :
         {std::optional<QUuid>(), std::optional(QUuid::createUuid())}) {
        EXPECT_EQ(failureOf([&] { replaceList(database, id, changed); }),
                  QStringLiteral("リストを開いてください。"));
        EXPECT_EQ(database, kept);
    }
}

TEST_F(DatabaseListEdits, openingStampsOnlyLastOpenedAtAndMakesTheListActive) {
    Database database = Database::init();
    database.lists.append(PhotoList{});
    const PhotoList second = database.lists.at(1);
    const QDateTime openedAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

    openList(database, second.id, openedAt);
    EXPECT_EQ(database.activeListID, second.id);
    EXPECT_EQ(database.lists.at(1).lastOpenedAt, openedAt);
    EXPECT_EQ(database.lists.at(1).updatedAt, second.updatedAt);

    const Database kept = database;
    EXPECT_EQ(failureOf([&] { openList(database, QUuid::createUuid(), openedAt); }),
              QStringLiteral("リストが見つかりません。"));
    EXPECT_EQ(database, kept);
}

}  // namespace
}  // namespace korvane::test
