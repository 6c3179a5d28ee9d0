#include <QComboBox>
#include <QSignalSpy>

#include "main_window/list/ListHeader.h"
#include "tests/main_window/ListTabTestSupport.h"

namespace korvane::test {
namespace {

namespace names = list_tab_names;

class ListHeaderTest : public ListTabTest {
protected:
    QComboBox& picker() { return *find<QComboBox>(names::clientPicker); }
    QStringList entries() {
        QStringList shown;
        for (int index = 0; index < picker().count(); ++index) {
            shown.append(picker().itemText(index));
        }
        return shown;
    }
    Client client(const QString& name, NameProfile profile = NameProfile::date) {
        Client made;
        made.name = name;
        made.rule.profile = profile;
        if (profile == NameProfile::custom) {
            made.rule.templates = QStringLiteral("IMG_####");
        }
        return made;
    }
    // The user picks the entry, as the pop-up reports it.
    void choose(int index) {
        picker().setCurrentIndex(index);
        emit picker().activated(index);
    }
};

TEST(ListHeaderCurrentClient, FollowsTheIDElseTheFirstEqualClient) {
    PhotoList list;
    list.clientName = QStringLiteral("Studio");
    Client other;
    other.name = QStringLiteral("Studio");
    other.rule.caseSensitive = false;
    Client first;
    first.name = QStringLiteral("Studio");
    Client second = first;
    second.id = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();

    struct Case {
        const char* what;
        std::optional<QUuid> listClient;
        QList<Client> clients;
        std::optional<QUuid> current;
    } const cases[] = {
        {"no match", std::nullopt, {other}, std::nullopt},
        {"first equal client", std::nullopt, {other, first, second}, first.id},
        {"own id, even of a deleted client", gone, {first}, gone},
    };
    for (const Case& c : cases) {
        list.clientID = c.listClient;
        EXPECT_EQ(ListHeader::currentClient(list, c.clients), c.current) << c.what;
    }
}

TEST_F(ListHeaderTest, ADeletedClientShowsSecondAsTheListsNameMarkedDeleted) {
    show(true);
    ASSERT_TRUE(store().saveClient(client(QStringLiteral("Wedding Co"))));
    const Client saved = store().db().clients.last();
    store().confirmNamingFormatChange(saved.id);
    ASSERT_EQ(store().activeList()->clientID, saved.id);
    ASSERT_TRUE(store().deleteClient(saved.id));

    EXPECT_EQ(entries().at(1), QStringLiteral("Wedding Co（削除済み）"));
    EXPECT_EQ(picker().currentIndex(), 1);
    // Choosing it again changes nothing; choosing none goes through the store.
    QSignalSpy saves(&store(), &WorkspaceStore::dbChanged);
    choose(1);
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(picker().currentIndex(), 1);
}

TEST_F(ListHeaderTest, CancelKeepsTheListsClientAndChangeApplies) {
    show(true);
    ASSERT_TRUE(store().saveClient(client(QStringLiteral("Agency"), NameProfile::custom)));
    const int agency = static_cast<int>(entries().indexOf(QStringLiteral("Agency")));
    ASSERT_GT(agency, 0);
    const int before = picker().currentIndex();

    harness.stores.panels->expectAlert(Panels::firstButtonResponse + 1);  // キャンセル
    choose(agency);
    EXPECT_EQ(harness.stores.panels->alerts().last().messageText,
              QStringLiteral("このリストの命名形式を変更しますか？"));
    EXPECT_EQ(picker().currentIndex(), before);
    EXPECT_EQ(picker().currentText(), QStringLiteral("標準"));

    harness.stores.panels->expectAlert(Panels::firstButtonResponse);  // 変更する
    choose(agency);
    EXPECT_EQ(picker().currentText(), QStringLiteral("Agency"));
    EXPECT_EQ(store().activeList()->rule.profile, NameProfile::custom);
}

TEST_F(ListHeaderTest, RefillsAndLanguageChangesNeverAsk) {
    show(true);
    ASSERT_TRUE(store().saveClient(client(QStringLiteral("Agency"), NameProfile::custom)));
    ASSERT_TRUE(store().saveClient(client(QStringLiteral("Other"), NameProfile::custom)));
    harness.language.setChoice(AppLanguage::english);
    EXPECT_EQ(picker().itemText(0), QStringLiteral("None (My Default Settings)"));
    harness.language.setChoice(AppLanguage::japanese);
    EXPECT_EQ(picker().itemText(0), QStringLiteral("指定なし（自分の標準設定）"));
    // The scripted panels fail the test for any question they did not expect.
    EXPECT_EQ(harness.stores.panels->alerts().size(), 0);
}

TEST_F(ListHeaderTest, TheBadgeMarksAnArchivedList) {
    show();
    EXPECT_FALSE(shown(names::archivedBadge));
    ASSERT_TRUE(store().setArchived(std::nullopt, true));
    EXPECT_TRUE(shown(names::archivedBadge));
    EXPECT_EQ(shownText(names::archivedBadge), QStringLiteral("保管済み"));
    store().setTab(MainTab::history);
    WindowHarness::settle();
    EXPECT_TRUE(shown(names::archivedBadge));
    ASSERT_TRUE(store().setArchived(std::nullopt, false));
    EXPECT_FALSE(shown(names::archivedBadge));
}

}  // namespace
}  // namespace korvane::test
