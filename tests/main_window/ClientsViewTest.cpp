#include <QListWidget>

#include "ViewTestSupport.h"
#include "main_window/clients/ClientsView.h"
#include "main_window/settings/NamingRuleFields.h"
#include "names/ListSummaries.h"
#include "platform/Panels.h"

namespace korvane {
namespace {

using test::ViewTest;
using test::WindowHarness;

Client client(const QString& name, ReturnFormat format = ReturnFormat::jpeg) {
    Client made;
    made.name = name;
    made.returnFormat = format;
    return made;
}

class ClientsViewTest : public ViewTest {
public:
    // The clients tab over a store holding exactly these clients.
    ClientsView& showClients(const QList<Client>& clients) {
        Database db = Database::init();
        db.clients = clients;
        WindowHarness::storeDatabase(db);
        show();
        store().setTab(MainTab::clients);
        // A pane added to a shown window appears once the event loop ran.
        WindowHarness::settle();
        return view();
    }
    ClientsView& view() {
        auto* shown = window.find<ClientsView>(QStringLiteral("clientsView"));
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    QListWidget& list() { return child<QListWidget>(view(), "clientList"); }
    QLineEdit& nameField() { return child<QLineEdit>(view(), "clientName"); }
    QString heading() { return child<QLabel>(view(), "clientHeading").text(); }
    QStringList litRows() {
        QStringList names;
        for (QListWidgetItem* item : list().selectedItems()) {
            names.append(nameOf(item->data(Qt::UserRole).toUuid()));
        }
        return names;
    }
    QString nameOf(const QUuid& id) {
        for (const Client& stored : store().db().clients) {
            if (stored.id == id) {
                return stored.name;
            }
        }
        return {};
    }
    void userSelects(int row) {
        QListWidgetItem* item = list().item(row);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {},
                          list().visualItemRect(item).center());
    }
    void typeName(const QString& name) {
        nameField().selectAll();
        QTest::keyClick(&nameField(), Qt::Key_Delete);
        QTest::keyClicks(&nameField(), name);
    }
    void save() { click(view(), QStringLiteral("設定を保存")); }
};

TEST_F(ClientsViewTest, OpensOnTheFirstClient) {
    ClientsView& shown = showClients(
        {client(QStringLiteral("Aoki")), client(QStringLiteral("Baba"), ReturnFormat::text)});
    EXPECT_EQ(shown.selectedClientID(), store().db().clients.first().id);
    EXPECT_EQ(litRows(), QStringList{QStringLiteral("Aoki")});
    EXPECT_EQ(nameField().text(), QStringLiteral("Aoki"));
    EXPECT_EQ(heading(), QStringLiteral("クライアントの設定"));
    EXPECT_TRUE(test::showsText(shown, QStringLiteral("メール・本文")));
    EXPECT_TRUE(child<QPushButton>(shown, "deleteClientButton").isEnabled());
    EXPECT_FALSE(child<QPushButton>(shown, "undoDeleteClientButton").isVisible());
    // Made anew on each showing: back on the tab, the first client is selected again.
    userSelects(1);
    store().setTab(MainTab::history);
    store().setTab(MainTab::clients);
    WindowHarness::settle();
    EXPECT_EQ(litRows(), QStringList{QStringLiteral("Aoki")});
}

TEST_F(ClientsViewTest, OpensOnAFreshDraftWithoutClients) {
    ClientsView& shown = showClients({});
    EXPECT_FALSE(shown.selectedClientID().has_value());
    EXPECT_EQ(nameField().text(), QStringLiteral("新しいクライアント"));
    EXPECT_EQ(heading(), QStringLiteral("新しいクライアント"));
    EXPECT_EQ(child<QComboBox>(shown, "clientReturnFormat").currentText(),
              QStringLiteral("JPEGフォルダ"));
    EXPECT_EQ(shown.draft().rule, NamingRule{});
    EXPECT_FALSE(child<QPushButton>(shown, "deleteClientButton").isEnabled());
    // The save button has no key: Return in the name field saves nothing.
    nameField().setFocus();
    WindowHarness::press(Qt::Key_Return);
    EXPECT_TRUE(store().db().clients.isEmpty());
}

TEST_F(ClientsViewTest, AFreshClientIsSavedAndSelectedAndAnEmptyNameIsRefused) {
    showClients({client(QStringLiteral("Aoki"))});
    QTest::mouseClick(&child<QToolButton>(view(), "addClientButton"), Qt::LeftButton);
    EXPECT_FALSE(view().selectedClientID().has_value());
    EXPECT_TRUE(litRows().isEmpty());
    EXPECT_EQ(heading(), QStringLiteral("新しいクライアント"));
    EXPECT_EQ(nameField().text(), QStringLiteral("新しいクライアント"));

    typeName(QString());
    save();
    EXPECT_EQ(store().error(), QStringLiteral("クライアント名を入力してください。"));
    EXPECT_EQ(store().db().clients.size(), 1);
    EXPECT_FALSE(view().selectedClientID().has_value());
    store().setError(std::nullopt);

    typeName(QStringLiteral("Chiba"));
    child<QComboBox>(view(), "clientReturnFormat").setCurrentIndex(2);
    emit child<QComboBox>(view(), "clientReturnFormat").activated(2);
    save();
    ASSERT_EQ(store().db().clients.size(), 2);
    const Client saved = store().db().clients.last();
    EXPECT_EQ(saved.name, QStringLiteral("Chiba"));
    EXPECT_EQ(saved.returnFormat, ReturnFormat::document);
    EXPECT_EQ(view().selectedClientID(), saved.id);
    EXPECT_EQ(litRows(), QStringList{QStringLiteral("Chiba")});
    EXPECT_EQ(heading(), QStringLiteral("クライアントの設定"));
    EXPECT_EQ(store().status(), QStringLiteral("クライアントの設定を保存しました。"));
}

TEST_F(ClientsViewTest, AnotherSelectionDropsEditsAndTheListShowsOnlyStoredValues) {
    showClients({client(QStringLiteral("Aoki")), client(QStringLiteral("Baba"))});
    typeName(QStringLiteral("Aoki edited"));
    EXPECT_FALSE(test::showsText(list(), QStringLiteral("Aoki edited")));
    userSelects(1);
    EXPECT_EQ(nameField().text(), QStringLiteral("Baba"));
    userSelects(0);
    EXPECT_EQ(nameField().text(), QStringLiteral("Aoki"));
    EXPECT_EQ(store().db().clients.first().name, QStringLiteral("Aoki"));
}

TEST_F(ClientsViewTest, ACtrlClickOnTheChosenRowKeepsItChosen) {
    ClientsView& shown =
        showClients({client(QStringLiteral("Aoki")), client(QStringLiteral("Baba"))});
    userSelects(1);
    typeName(QStringLiteral("Baba edited"));
    const QListWidgetItem* baba = list().item(1);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list().visualItemRect(baba).center());
    EXPECT_EQ(shown.selectedClientID(), store().db().clients.at(1).id);
    EXPECT_EQ(litRows(), QStringList{QStringLiteral("Baba")});
    EXPECT_EQ(heading(), QStringLiteral("クライアントの設定"));
    EXPECT_EQ(nameField().text(), QStringLiteral("Baba edited"));
    EXPECT_TRUE(child<QPushButton>(shown, "deleteClientButton").isEnabled());
}

TEST_F(ClientsViewTest, RulesOfOlderProfilesOpenAsCustomRules) {
    Client camera = client(QStringLiteral("Camera"));
    camera.rule.profile = NameProfile::camera;
    Client extension = client(QStringLiteral("Extension"));
    extension.rule.profile = NameProfile::extensionOnly;
    showClients({camera, extension});
    const NamingRuleFields& fields = child<NamingRuleFields>(view(), "namingRuleFields");
    EXPECT_EQ(fields.rule().profile, NameProfile::custom);
    EXPECT_EQ(fields.rule(), convertLegacyRule(camera.rule));
    EXPECT_TRUE(fields.formatField()->isVisible());
    userSelects(1);
    EXPECT_EQ(fields.rule().profile, NameProfile::custom);
    EXPECT_TRUE(fields.rule().templates.isEmpty());
    // Nothing is stored until the photographer saves.
    EXPECT_EQ(store().db().clients.first().rule.profile, NameProfile::camera);
}

TEST_F(ClientsViewTest, OnlyTheDeleteAnswerDeletesAndUndoBringsTheClientBackInItsPlace) {
    showClients({client(QStringLiteral("Aoki")), client(QStringLiteral("<b>Baba</b>")),
                 client(QStringLiteral("Chiba"))});
    userSelects(1);
    const QUuid baba = store().db().clients.at(1).id;
    struct Case {
        const char* label;
        int answer;
    } const keeps[] = {
        {"cancel, the default", Panels::firstButtonResponse},
        {"an answer of no button (Escape)", -1},
    };
    for (const Case& c : keeps) {
        SCOPED_TRACE(c.label);
        window.stores.panels->expectAlert(c.answer);
        click(view(), QStringLiteral("削除"));
        EXPECT_EQ(store().db().clients.size(), 3);
        EXPECT_EQ(view().selectedClientID(), baba);
    }
    window.stores.panels->expectAlert(Panels::firstButtonResponse + 1);
    click(view(), QStringLiteral("削除"));
    ASSERT_EQ(window.stores.panels->alerts().size(), 3);
    const AlertRequest asked = window.stores.panels->alerts().last();
    EXPECT_EQ(asked.messageText, QStringLiteral("クライアントを削除しますか？"));
    EXPECT_EQ(
        asked.informativeText,
        QStringLiteral(
            "「<b>Baba</b>」の登録を削除します。作成済みのリスト・ファイル・履歴・各リストの命名ルールは残ります。直後なら「削除を取り消す」で戻せます。"));
    EXPECT_EQ(asked.buttonTitles,
              (QStringList{QStringLiteral("キャンセル"), QStringLiteral("削除する")}));
    EXPECT_EQ(store().db().clients.size(), 2);
    EXPECT_FALSE(view().selectedClientID().has_value());
    EXPECT_TRUE(litRows().isEmpty());
    EXPECT_EQ(heading(), QStringLiteral("新しいクライアント"));
    EXPECT_EQ(nameField().text(), QStringLiteral("新しいクライアント"));
    EXPECT_FALSE(child<QPushButton>(view(), "deleteClientButton").isEnabled());
    EXPECT_TRUE(child<QPushButton>(view(), "undoDeleteClientButton").isVisible());

    click(view(), QStringLiteral("削除を取り消す"));
    ASSERT_EQ(store().db().clients.size(), 3);
    EXPECT_EQ(store().db().clients.at(1).id, baba);
    EXPECT_EQ(view().selectedClientID(), baba);
    EXPECT_EQ(litRows(), QStringList{QStringLiteral("<b>Baba</b>")});
    EXPECT_EQ(nameField().text(), QStringLiteral("<b>Baba</b>"));
    EXPECT_FALSE(child<QPushButton>(view(), "undoDeleteClientButton").isVisible());
}

TEST_F(ClientsViewTest, ARefillKeepsTheSelectionAndAVanishedClientKeepsItsDraft) {
    showClients({client(QStringLiteral("Aoki")), client(QStringLiteral("Baba"))});
    userSelects(1);
    typeName(QStringLiteral("Baba edited"));
    Client other = client(QStringLiteral("Chiba"));
    ASSERT_TRUE(store().saveClient(other));
    EXPECT_EQ(litRows(), QStringList{QStringLiteral("Baba")});
    EXPECT_EQ(nameField().text(), QStringLiteral("Baba edited"));

    const QUuid baba = store().db().clients.at(1).id;
    ASSERT_TRUE(store().deleteClient(baba));
    EXPECT_EQ(view().selectedClientID(), baba);
    EXPECT_TRUE(litRows().isEmpty());
    EXPECT_EQ(nameField().text(), QStringLiteral("Baba edited"));
    EXPECT_EQ(heading(), QStringLiteral("クライアントの設定"));
}

TEST_F(ClientsViewTest, ALanguageSwitchRelabelsThePickerButNeverRenamesADraft) {
    showClients({});
    window.language.setChoice(AppLanguage::english);
    EXPECT_EQ(nameField().text(), QStringLiteral("新しいクライアント"));
    EXPECT_EQ(child<QComboBox>(view(), "clientReturnFormat").itemText(1),
              QStringLiteral("Email Text"));
    EXPECT_EQ(heading(), translate(QStringLiteral("新しいクライアント")));
}

}  // namespace
}  // namespace korvane
