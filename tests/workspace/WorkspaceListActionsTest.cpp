#include "WorkspaceTestSupport.h"

namespace korvane::test {
namespace {

using ListActions = StoreTest;

NamingRule customRule(const QString& templates) {
    NamingRule rule;
    rule.profile = NameProfile::custom;
    rule.templates = templates;
    return rule;
}

Client clientWithRule(const QString& name, const NamingRule& rule) {
    Client client;
    client.name = name;
    client.rule = rule;
    client.returnFormat = ReturnFormat::document;
    return client;
}

TEST_F(ListActions, createListRefusesAnEmptyTitleAndStoresItTrimmed) {
    for (const QString& title : {QString(), QStringLiteral("   "), QStringLiteral("\n\r\n")}) {
        EXPECT_FALSE(store().createList(title, std::nullopt));
        EXPECT_EQ(error(), QStringLiteral("リスト名を入力してください。"));
        EXPECT_EQ(store().db().lists.size(), 1);
    }
    store().setTab(MainTab::clients);
    store().setSelectedRow(QUuid::createUuid());
    store().setStatus(QStringLiteral("x"));
    store().present(AppSheet::newList);

    ASSERT_TRUE(store().createList(QStringLiteral("  秋の 撮影\n"), std::nullopt));
    const PhotoList list = active();
    EXPECT_EQ(store().db().lists.last().id, list.id);
    EXPECT_EQ(list.title, QStringLiteral("秋の 撮影"));
    EXPECT_EQ(list.clientName, QStringLiteral("指定なし"));
    EXPECT_FALSE(list.clientID.has_value());
    EXPECT_EQ(list.rule, NamingRule{});
    EXPECT_EQ(list.createdAt, harness.clock->now());
    EXPECT_EQ(list.lastOpenedAt, harness.clock->now());
    EXPECT_EQ(store().tab(), MainTab::list);
    EXPECT_FALSE(store().selectedRow().has_value());
    EXPECT_TRUE(store().status().isEmpty());
    EXPECT_EQ(store().sheet(), AppSheet::newList);
}

TEST_F(ListActions, aNewListTakesTheClientsRuleElseTheDefaultRule) {
    const NamingRule stored = customRule(QStringLiteral("KV_####"));
    ASSERT_TRUE(store().saveNamingRule(stored, true));
    const Client client =
        clientWithRule(QStringLiteral("スタジオ"), customRule(QStringLiteral("A@@_####")));

    ASSERT_TRUE(store().createList(QStringLiteral("for client"), client));
    EXPECT_EQ(active().clientID, client.id);
    EXPECT_EQ(active().clientName, QStringLiteral("スタジオ"));
    EXPECT_EQ(active().rule, client.rule);
    EXPECT_EQ(active().returnFormat, ReturnFormat::document);

    ASSERT_TRUE(store().createList(QStringLiteral("own"), std::nullopt));
    EXPECT_EQ(active().rule, stored);
    EXPECT_EQ(active().returnFormat, ReturnFormat::jpeg);
}

TEST_F(ListActions, namingFormatChangeAsksOnlyWhenTheRuleChangesForAListWithEntries) {
    struct Case {
        const char* label;
        bool withEntries;
        bool excludeAll;
        bool differentRule;
        std::optional<int> answer;  // none: no question expected
        bool changed;
    };
    const QList<Case> cases{
        {"same rule", true, false, false, std::nullopt, true},
        {"other rule, empty list", false, false, true, std::nullopt, true},
        {"other rule, only excluded entries, change", true, true, true, Panels::firstButtonResponse,
         true},
        {"other rule, cancelled", true, false, true, Panels::firstButtonResponse + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        harness.makeStore(testPath(QString::fromUtf8(c.label)));
        const Client client =
            clientWithRule(QStringLiteral("C"),
                           c.differentRule ? customRule(QStringLiteral("X_####")) : NamingRule{});
        ASSERT_TRUE(store().saveClient(client));
        if (c.withEntries) {
            addNames({QStringLiteral("_0928_0001")});
            if (c.excludeAll) {
                store().clearList();
            }
        }
        if (c.answer) {
            harness.panels->expectAlert(*c.answer);
        }
        const PhotoList before = active();
        store().setError(std::nullopt);

        store().confirmNamingFormatChange(client.id);

        EXPECT_FALSE(store().error().has_value());
        EXPECT_EQ(active().clientID == client.id, c.changed);
        if (c.changed) {
            EXPECT_EQ(active().clientName, QStringLiteral("C"));
            EXPECT_EQ(active().rule, client.rule);
            EXPECT_EQ(active().returnFormat, ReturnFormat::document);
        } else {
            EXPECT_EQ(active(), before);
        }
        EXPECT_EQ(active().entries, before.entries);
    }
    ASSERT_FALSE(harness.panels->alerts().isEmpty());
    const AlertRequest& asked = harness.panels->alerts().last();
    EXPECT_EQ(asked.messageText, QStringLiteral("このリストの命名形式を変更しますか？"));
    EXPECT_EQ(asked.informativeText,
              QStringLiteral("今あるファイル名と修正内容は保持します。新しく追加するセレクトに、選んだ設定の形式を使います。"));
    EXPECT_EQ(asked.buttonTitles,
              (QStringList{QStringLiteral("変更する"), QStringLiteral("キャンセル")}));
}

TEST_F(ListActions, namingFormatChangeToNoClientAndToAMissingClient) {
    const Client client = clientWithRule(QStringLiteral("C"), NamingRule{});
    ASSERT_TRUE(store().saveClient(client));
    store().confirmNamingFormatChange(client.id);
    ASSERT_EQ(active().clientID, client.id);

    const PhotoList before = active();
    store().confirmNamingFormatChange(QUuid::createUuid());
    EXPECT_EQ(active(), before);

    harness.clock->advance(10);
    store().confirmNamingFormatChange(std::nullopt);
    EXPECT_FALSE(active().clientID.has_value());
    EXPECT_EQ(active().clientName, QStringLiteral("指定なし"));
    EXPECT_EQ(active().returnFormat, ReturnFormat::jpeg);
    EXPECT_EQ(active().updatedAt, harness.clock->now());
}

TEST_F(ListActions, namingFormatChangeStopsWhenTheListChangedWhileTheQuestionWasOpen) {
    const Client client = clientWithRule(QStringLiteral("C"), customRule(QStringLiteral("X_####")));
    ASSERT_TRUE(store().saveClient(client));
    addNames({QStringLiteral("_0928_0001")});
    const QUuid first = active().id;
    ASSERT_TRUE(store().createList(QStringLiteral("B"), std::nullopt));
    addNames({QStringLiteral("_0928_0002")});
    const QUuid second = active().id;

    const QList<std::pair<const char*, std::function<void()>>> meanwhile{
        {"another list opened", [&] { store().openList(first); }},
        {"the list changed", [&] { addNames({QStringLiteral("_0928_0003")}); }},
    };
    for (const auto& [label, change] : meanwhile) {
        SCOPED_TRACE(label);
        store().openList(second);
        const Database before = store().db();
        harness.panels->expectAlert(Panels::firstButtonResponse);
        harness.panels->setWhileOpen(change);
        store().setError(std::nullopt);

        store().confirmNamingFormatChange(client.id);

        harness.panels->setWhileOpen({});
        EXPECT_FALSE(store().error().has_value());
        for (const PhotoList& list : store().db().lists) {
            EXPECT_NE(list.clientID, client.id);
        }
        EXPECT_NE(store().db(), before);
    }
}

TEST_F(ListActions, saveNamingRuleValidatesStoresAndDropsTheWaitingPlan) {
    const PhotoList before = active();
    EXPECT_FALSE(store().saveNamingRule(customRule(QStringLiteral("")), false));
    EXPECT_EQ(error(), QStringLiteral("命名形式を1〜30個入力してください。"));
    EXPECT_EQ(active(), before);

    CapturePlan plan;
    plan.id = QUuid::createUuid();
    store().setCapturePlan(plan);
    const NamingRule rule = customRule(QStringLiteral(" KV_####, A@@"));
    ASSERT_TRUE(store().saveNamingRule(rule, false));
    EXPECT_EQ(active().rule.templates, rule.templates);
    EXPECT_FALSE(store().db().defaultNamingRule.has_value());
    EXPECT_FALSE(store().capturePlan().has_value());
    EXPECT_EQ(
        store().status(),
        QStringLiteral(
            "ファイル名の設定を保存しました。今ある名前はそのまま、新しい取り込みに適用します。"));

    // As the default, also when the list's own rule stays the same.
    ASSERT_TRUE(store().saveNamingRule(rule, true));
    EXPECT_EQ(store().db().defaultNamingRule, rule);
}

TEST_F(ListActions, saveNamingRuleReturnsFalseSilentlyWhileBusy) {
    harness.scanFolder = [](const QUrl&, const QSet<QString>&) { return QList<QUrl>{}; };
    harness.makeStore();
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(testFolder())});
    store().compareRawFolder();
    ASSERT_TRUE(store().busy());

    EXPECT_FALSE(store().saveNamingRule(customRule(QStringLiteral("KV_####")), true));
    EXPECT_FALSE(store().error().has_value());
    EXPECT_FALSE(store().db().defaultNamingRule.has_value());
    harness.executor->drain();
    EXPECT_FALSE(store().busy());
}

}  // namespace
}  // namespace korvane::test
