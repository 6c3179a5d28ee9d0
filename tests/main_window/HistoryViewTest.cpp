#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

#include "main_window/history/HistoryTabNames.h"
#include "main_window/history/HistoryView.h"
#include "main_window/kit/ShownDate.h"
#include "tests/main_window/ListTabTestSupport.h"

namespace korvane::test {
namespace {

namespace names = history_tab_names;

class HistoryTest : public ListTabTest {
protected:
    void showHistory(bool seeded = true) {
        show(seeded);
        store().setTab(MainTab::history);
        WindowHarness::settle();
    }
    QListView& list() { return *find<QListView>(names::historyList); }
    QAbstractItemModel& rows() { return *list().model(); }
    void chooseRow(int row) {
        const QRect rect = list().visualRect(rows().index(row, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rect.center());
    }
    bool detailShown() { return shown(names::historyDetail); }
};

TEST_F(HistoryTest, ListsItemsNewestFirstWithTheSystemsDate) {
    showHistory();
    ASSERT_EQ(rows().rowCount(), 4);
    const QStringList kinds{QStringLiteral("履歴のリストをコピー"),
                            QStringLiteral("テキストを書き出し"), QStringLiteral("リストをコピー"),
                            QStringLiteral("Capture Oneで選択")};
    const QStringList counts{QStringLiteral("120件"), QStringLiteral("1件"), QStringLiteral("2件"),
                             QStringLiteral("3件")};
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = rows().index(row, 0);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), kinds.at(row));
        EXPECT_EQ(index.data(HistoryView::countRole).toString(), counts.at(row));
        EXPECT_EQ(index.data(HistoryView::dateRole).toString(),
                  shownDateTime(seeded::historyDates().at(3 - row)));
    }
    EXPECT_TRUE(shown(names::historyEmptyDetail));
    EXPECT_FALSE(detailShown());
}

TEST_F(HistoryTest, TheDetailShowsTheChosenItem) {
    showHistory();
    struct Case {
        int row;
        std::optional<QString> document;
        std::optional<QString> note;
        int names;
    } const cases[] = {
        {3, QStringLiteral("Wedding 2026 / Selects"), QStringLiteral("★5を付けました。"), 3},
        {1, QStringLiteral("doc / "), std::nullopt, 1},
        {0, std::nullopt, std::nullopt, 120},
    };
    for (const Case& c : cases) {
        chooseRow(c.row);
        ASSERT_TRUE(detailShown()) << c.row;
        EXPECT_EQ(shownText(names::historyKind), rows().index(c.row, 0).data().toString());
        EXPECT_EQ(shown(names::historyDocument), c.document.has_value()) << c.row;
        if (c.document) {
            EXPECT_EQ(shownText(names::historyDocument), *c.document) << c.row;
        }
        EXPECT_EQ(shown(names::historyNote), c.note.has_value()) << c.row;
        auto* box = find<QPlainTextEdit>(names::historyNames);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->toPlainText().split(QLatin1Char('\n')).size(), c.names) << c.row;
    }
}

TEST_F(HistoryTest, CopyAddsANewItemOnTopAndKeepsTheCopiedOneChosen) {
    showHistory();
    chooseRow(2);  // リストをコピー, two names
    find<QAbstractButton>(names::historyCopyButton)->click();
    EXPECT_EQ(harness.stores.pasteboard->contents(), QStringLiteral("_0928_0001\nIMG_0005"));
    ASSERT_EQ(rows().rowCount(), 5);
    EXPECT_EQ(rows().index(0, 0).data().toString(), QStringLiteral("履歴のリストをコピー"));
    const QModelIndexList chosen = list().selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().row(), 3);
    EXPECT_EQ(shownText(names::historyKind), QStringLiteral("リストをコピー"));
}

TEST_F(HistoryTest, SelectionClearsWithAnotherListOrATabSwitch) {
    showHistory();
    chooseRow(0);
    ASSERT_TRUE(detailShown());
    store().setTab(MainTab::list);
    store().setTab(MainTab::history);
    WindowHarness::settle();
    EXPECT_FALSE(detailShown());
    EXPECT_TRUE(list().selectionModel()->selectedRows().isEmpty());

    // Another list opened while the tab is shown (from the catalogue, say).
    const QUuid first = store().activeList()->id;
    ASSERT_TRUE(store().createList(QStringLiteral("Second"), std::nullopt));
    const QUuid second = store().activeList()->id;
    store().openList(first);
    store().setTab(MainTab::history);
    WindowHarness::settle();
    chooseRow(0);
    ASSERT_TRUE(detailShown());
    store().openList(second);
    EXPECT_EQ(rows().rowCount(), 0);
    EXPECT_TRUE(shown(names::historyEmptyDetail));
    store().openList(first);
    EXPECT_EQ(rows().rowCount(), 4);
    EXPECT_FALSE(detailShown());

    find<QAbstractButton>(names::historyOpenListButton)->click();
    EXPECT_EQ(store().sheet(), AppSheet::catalog);
    EXPECT_TRUE(find<QAbstractButton>(names::historyOpenListButton)->shortcut().isEmpty());
}

}  // namespace
}  // namespace korvane::test
