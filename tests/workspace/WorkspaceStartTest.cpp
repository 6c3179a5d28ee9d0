#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "WorkspaceTestSupport.h"
#include "records/NameEntry.h"

namespace korvane::test {
namespace {

TEST(WorkspaceStart, readsTheEditorChoiceOnlyAtTheDefaultLocation) {
    struct Case {
        const char* label;
        QVariant stored;
        PhotoEditor atDefault;
    };
    const QList<Case> cases{
        {"exact text", QStringLiteral("lightroomClassic"), PhotoEditor::lightroomClassic},
        {"other letter case", QStringLiteral("LightroomClassic"), PhotoEditor::captureOne},
        {"empty text", QString(), PhotoEditor::captureOne},
        {"nothing stored", QVariant(), PhotoEditor::captureOne},
        {"capture one", QStringLiteral("captureOne"), PhotoEditor::captureOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreHarness harness;
        if (c.stored.isValid()) {
            harness.preferences->setValue(WorkspaceStore::editorChoiceKey, c.stored);
        }
        EXPECT_EQ(harness.makeStore(std::nullopt).editor(), c.atDefault);
        EXPECT_TRUE(harness.store().persistsEditorChoice());
        EXPECT_EQ(harness.makeStore().editor(), PhotoEditor::captureOne);
        EXPECT_FALSE(harness.store().persistsEditorChoice());
    }
}

TEST(WorkspaceStart, writesTheEditorChoiceOnlyAtTheDefaultLocation) {
    StoreHarness harness;
    harness.makeStore().setEditor(PhotoEditor::lightroomClassic);
    EXPECT_FALSE(harness.preferences->value(WorkspaceStore::editorChoiceKey).isValid());

    WorkspaceStore& store = harness.makeStore(std::nullopt);
    EXPECT_TRUE(
        QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      QStringLiteral("/VastrelStore/lists.json")));
    store.setEditor(PhotoEditor::lightroomClassic);
    EXPECT_EQ(harness.preferences->value(WorkspaceStore::editorChoiceKey).toString(),
              QStringLiteral("lightroomClassic"));
    store.setEditor(PhotoEditor::captureOne);
    EXPECT_EQ(harness.preferences->value(WorkspaceStore::editorChoiceKey).toString(),
              QStringLiteral("captureOne"));
}

TEST(WorkspaceStart, choosingTheSameEditorStillDropsThePlanAndTheStatus) {
    StoreHarness harness;
    WorkspaceStore& store = harness.makeStore();
    CapturePlan plan;
    plan.id = QUuid::createUuid();
    store.setCapturePlan(plan);
    store.setStatus(QStringLiteral("done"));
    QSignalSpy planChanges(&store, &WorkspaceStore::capturePlanChanged);

    store.setEditor(store.editor());

    EXPECT_FALSE(store.capturePlan().has_value());
    EXPECT_TRUE(store.status().isEmpty());
    EXPECT_EQ(planChanges.count(), 1);
}

// Every change, opening a list too, meets the guard while the store has no usable storage.
void expectEveryChangeRefused(WorkspaceStore& store) {
    const Database before = store.db();
    const QUuid listID = before.lists.first().id;
    const QList<std::pair<const char*, std::function<void()>>> changes{
        {"open list", [&] { store.openList(listID); }},
        {"create list", [&] { store.createList(QStringLiteral("A"), std::nullopt); }},
        {"add names", [&] { store.addText(QStringLiteral("_0928_0001"), true); }},
        {"archive", [&] { store.setArchived(listID, true); }},
        {"save client", [&] { store.saveClient(Client{}); }},
        {"mark reviewed", [&] { store.markAllReviewed(); }},
        {"naming rule", [&] { store.saveNamingRule(NamingRule{}, true); }},
    };
    for (const auto& [label, change] : changes) {
        SCOPED_TRACE(label);
        store.setError(std::nullopt);
        change();
        EXPECT_EQ(store.error().value_or(QString()), guardText);
        EXPECT_EQ(store.db(), before);
    }
}

TEST(WorkspaceStart, withoutAStoreFolderShowsTheDefaultDataAndRefusesEveryChange) {
    const QString root = writeTestFile(QStringLiteral("not-a-folder"), "x");
    StoreHarness harness;
    WorkspaceStore& store = harness.makeStore(root);

    EXPECT_FALSE(store.hasRepository());
    EXPECT_TRUE(store.storageFailed());
    EXPECT_TRUE(store.error().value_or(QString()).startsWith(
        QStringLiteral("保存先を用意できませんでした。\n")));
    EXPECT_GT(store.error()->size(), QStringLiteral("保存先を用意できませんでした。\n").size());
    ASSERT_EQ(store.db().clients.size(), 1);
    ASSERT_EQ(store.db().lists.size(), 1);
    EXPECT_EQ(store.db().activeListID, store.db().lists.first().id);
    EXPECT_FALSE(store.attachmentURL(QStringLiteral("0A6F0B1E-0000-4000-8000-000000000000.pdf")));
    expectEveryChangeRefused(store);
}

TEST(WorkspaceStart, afterAFailedLoadKeepsTheFileAndRefusesEveryChange) {
    const QString lead = QStringLiteral(
        "保存データを開けませんでした。上書きを止めています。設定画面から前回の保存へ復元できます。\n");
    const QString path = writeTestFile(QStringLiteral("store/lists.json"), "{");
    StoreHarness harness;
    WorkspaceStore& store = harness.makeStore();

    EXPECT_TRUE(store.hasRepository());
    EXPECT_TRUE(store.storageFailed());
    EXPECT_TRUE(store.error().value_or(QString()).startsWith(lead));
    EXPECT_GT(store.error()->size(), lead.size());
    EXPECT_EQ(store.db().lists.size(), 1);
    expectEveryChangeRefused(store);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{"));
}

TEST(WorkspaceStart, aFreshStoreSavesAndShowsTheDefaultData) {
    StoreHarness harness;
    WorkspaceStore& store = harness.makeStore();
    EXPECT_FALSE(store.storageFailed());
    EXPECT_FALSE(store.error().has_value());
    EXPECT_EQ(store.tab(), MainTab::list);
    EXPECT_FALSE(store.sheet().has_value());
    EXPECT_FALSE(store.busy());
    ASSERT_TRUE(store.activeList().has_value());
    EXPECT_EQ(StoreHarness::readDatabase().lists.first().id, store.activeList()->id);
}

TEST(WorkspaceStart, sheetsAndTabsKeepTheirRawValues) {
    const QStringList sheetValues{"paste",           "manual",        "edit",    "rename",
                                  "newList",         "catalog",       "sources", "settings",
                                  "captureSettings", "namingSettings"};
    ASSERT_EQ(allAppSheets().size(), sheetValues.size());
    for (qsizetype i = 0; i < sheetValues.size(); ++i) {
        EXPECT_EQ(textValue(allAppSheets().at(i)), sheetValues.at(i));
        EXPECT_EQ(appSheetFromText(sheetValues.at(i)), allAppSheets().at(i));
    }
    EXPECT_FALSE(appSheetFromText(QStringLiteral("Paste")).has_value());
    EXPECT_EQ(textValue(MainTab::list), QStringLiteral("リスト"));
    EXPECT_EQ(textValue(MainTab::clients), QStringLiteral("クライアント"));
    EXPECT_EQ(textValue(MainTab::history), QStringLiteral("履歴"));
    EXPECT_EQ(allMainTabs(), (QList<MainTab>{MainTab::list, MainTab::clients, MainTab::history}));
}

}  // namespace
TEST_F(StoreTest, givesStoredFileLocationsOnlyForNamesTheRepositoryAccepts) {
    const QString name = QStringLiteral("0A6F0B1E-0000-4000-8000-000000000000.pdf");
    EXPECT_EQ(store().attachmentURL(name),
              StoreHarness::storeRoot() + QStringLiteral("/Sources/") + name);
    for (const char* refused : {"", "../lists.json", "a/b.pdf", ".hidden"}) {
        EXPECT_FALSE(store().attachmentURL(QString::fromLatin1(refused))) << refused;
    }
}

}  // namespace korvane::test
