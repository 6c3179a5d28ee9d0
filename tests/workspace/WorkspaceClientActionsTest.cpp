#include "WorkspaceTestSupport.h"

namespace korvane::test {
namespace {

using ClientActions = StoreTest;

Client namedClient(const QString& name) {
    Client client;
    client.name = name;
    return client;
}

QStringList clientNames(const Database& db) {
    QStringList names;
    for (const Client& client : db.clients) {
        names.append(client.name);
    }
    return names;
}

TEST_F(ClientActions, savingAddsAtTheEndAndReplacesInPlace) {
    const QString standard = store().db().clients.first().name;
    Client first = namedClient(QStringLiteral("  スタジオ  "));
    ASSERT_TRUE(store().saveClient(first));
    ASSERT_TRUE(store().saveClient(namedClient(QStringLiteral("B"))));
    EXPECT_EQ(clientNames(store().db()),
              (QStringList{standard, QStringLiteral("  スタジオ  "), QStringLiteral("B")}));

    first.name = QStringLiteral("A");
    ASSERT_TRUE(store().saveClient(first));
    EXPECT_EQ(clientNames(store().db()),
              (QStringList{standard, QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(store().status().isEmpty());
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
}

TEST_F(ClientActions, savingRefusesAnEmptyNameAndABadRule) {
    const Database before = store().db();
    EXPECT_FALSE(store().saveClient(namedClient(QStringLiteral(" \n "))));
    EXPECT_EQ(error(), QStringLiteral("クライアント名を入力してください。"));
    Client client = namedClient(QStringLiteral("A"));
    client.rule.profile = NameProfile::custom;
    client.rule.templates = QStringLiteral("photo.jpg");
    EXPECT_FALSE(store().saveClient(client));
    EXPECT_EQ(error(), QStringLiteral("カスタム形式は拡張子を付けず、#（数字）か@（英数字）を使って指定してください。例：_####_####"));
    EXPECT_EQ(store().db(), before);
}

TEST_F(ClientActions, deletingKeepsTheClientForItsUndoAtItsFormerPlace) {
    const Client a = namedClient(QStringLiteral("A"));
    const Client b = namedClient(QStringLiteral("B"));
    ASSERT_TRUE(store().saveClient(a));
    ASSERT_TRUE(store().saveClient(b));
    ASSERT_TRUE(store().createList(QStringLiteral("for A"), a));
    const QStringList before = clientNames(store().db());

    ASSERT_TRUE(store().deleteClient(a.id));
    EXPECT_EQ(store().status(),
              QStringLiteral("「A」をクライアントから削除しました。リストと履歴は残っています。"));
    EXPECT_EQ(store().deletedClient(), (WorkspaceStore::DeletedClient{a, 1}));
    EXPECT_EQ(active().clientID, a.id);
    EXPECT_EQ(active().clientName, QStringLiteral("A"));

    EXPECT_EQ(store().undoDeleteClient(), a.id);
    EXPECT_EQ(clientNames(store().db()), before);
    EXPECT_FALSE(store().deletedClient().has_value());
    EXPECT_EQ(store().status(), QStringLiteral("クライアントの削除を取り消しました。"));
    EXPECT_FALSE(store().undoDeleteClient().has_value());
}

TEST_F(ClientActions, onlyTheLastDeletionIsUndone) {
    const Client a = namedClient(QStringLiteral("A"));
    const Client b = namedClient(QStringLiteral("B"));
    ASSERT_TRUE(store().saveClient(a));
    ASSERT_TRUE(store().saveClient(b));
    ASSERT_TRUE(store().deleteClient(b.id));  // at index 2
    ASSERT_TRUE(store().deleteClient(a.id));  // at index 1
    ASSERT_TRUE(store().deleteClient(store().db().clients.first().id));
    ASSERT_TRUE(store().deletedClient().has_value());
    EXPECT_EQ(store().deletedClient()->index, 0);
    EXPECT_TRUE(store().undoDeleteClient().has_value());
    EXPECT_EQ(store().db().clients.size(), 1);
    EXPECT_EQ(clientNames(store().db()), QStringList{store().db().clients.first().name});
    EXPECT_NE(store().db().clients.first().id, a.id);
}

TEST_F(ClientActions, failuresKeepTheUndoInformation) {
    const Client a = namedClient(QStringLiteral("A"));
    ASSERT_TRUE(store().saveClient(a));
    EXPECT_FALSE(store().deleteClient(QUuid::createUuid()));
    EXPECT_EQ(error(), QStringLiteral("クライアントが見つかりません。"));

    ASSERT_TRUE(store().deleteClient(a.id));
    ASSERT_TRUE(store().saveClient(a));  // the same id is back
    const Database before = store().db();
    EXPECT_FALSE(store().undoDeleteClient().has_value());
    EXPECT_EQ(error(), QStringLiteral("同じクライアントがあるため、上書きせずに止めました。"));
    EXPECT_TRUE(store().deletedClient().has_value());
    EXPECT_EQ(store().db(), before);

    ASSERT_TRUE(store().deleteClient(a.id));
    changeStoredFileOutside();
    EXPECT_FALSE(store().undoDeleteClient().has_value());
    EXPECT_EQ(error(), externalChangeText);
    EXPECT_TRUE(store().deletedClient().has_value());
    store().setStatus(QString());
    EXPECT_FALSE(store().deleteClient(store().db().clients.first().id));
    EXPECT_EQ(store().deletedClient()->client, a);
    EXPECT_TRUE(store().status().isEmpty());
}

}  // namespace
}  // namespace korvane::test
