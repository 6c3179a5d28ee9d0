#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "main_window/list/NameTableModel.h"
#include "main_window/list/NameTablePanel.h"
#include "main_window/list/NameTableView.h"
#include "tests/main_window/ListTabTestSupport.h"

namespace korvane::test {
namespace {

namespace names = list_tab_names;

// Tall enough for empty space below the seeded rows.
constexpr QSize tallWindow{1120, 1150};

class NameTableTest : public ListTabTest {
protected:
    NameTableView& table() { return *find<NameTableView>(names::nameTable); }
    QAbstractItemModel& model() { return *table().model(); }
    QString cell(int row, int column) {
        return model().index(row, column).data(Qt::DisplayRole).toString();
    }
    QStringList shownNames() {
        QStringList shown;
        for (int row = 0; row < model().rowCount(); ++row) {
            shown.append(cell(row, NameTableModel::nameColumn));
        }
        return shown;
    }
    std::optional<QUuid> highlighted() {
        const QModelIndexList rows = table().selectionModel()->selectedRows();
        if (rows.isEmpty()) {
            return std::nullopt;
        }
        return rows.first().data(NameTableModel::rowIDRole).toUuid();
    }
    QPoint centreOfRow(int row) {
        return table().visualRect(model().index(row, NameTableModel::nameColumn)).center();
    }
    QPoint belowTheRows() {
        const QRect last = table().visualRect(model().index(model().rowCount() - 1, 0));
        const QPoint below(20, last.bottom() + 12);
        EXPECT_LT(below.y(), table().viewport()->height()) << "no room below the rows";
        return below;
    }
    // A double click as the platform delivers it: a press and release, then the second click.
    void doubleClick(QPoint at) {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, at);
    }
    void setNames(const QStringList& entryNames, bool caseSensitive, bool excluded = false) {
        ASSERT_TRUE(store().updateList(std::nullopt, [&](PhotoList& list) {
            list.rule.caseSensitive = caseSensitive;
            SelectionSource typed;
            typed.label = QStringLiteral("typed");
            typed.kind = QStringLiteral("manual");
            list.sources = {typed};
            list.entries.clear();
            for (const QString& name : entryNames) {
                NameEntry entry;
                entry.name = name;
                entry.sourceID = typed.id;
                entry.excluded = excluded;
                list.entries.append(entry);
            }
        })) << store().error().value_or(QString()).toStdString();
    }
};

TEST_F(NameTableTest, RowsAndCountsFollowTheRulesCase) {
    show();
    struct Case {
        bool caseSensitive;
        QStringList rows;
        QString count;
        std::optional<QString> duplicates;
    } const cases[] = {
        {false, {QStringLiteral("A001")}, QStringLiteral("1件"), QStringLiteral("重複 2件を整理")},
        {true,
         {QStringLiteral("A001"), QStringLiteral("a001")},
         QStringLiteral("2件"),
         QStringLiteral("重複 1件を整理")},
    };
    for (const Case& c : cases) {
        setNames({QStringLiteral("A001"), QStringLiteral("a001"), QStringLiteral("A001")},
                 c.caseSensitive);
        EXPECT_EQ(shownNames(), c.rows);
        EXPECT_EQ(shownText(names::rowCount), c.count);
        EXPECT_TRUE(shown(names::duplicateCount));
        EXPECT_EQ(shownText(names::duplicateCount), c.duplicates);
    }

    setNames({QStringLiteral("A001"), QStringLiteral("A002")}, true, true);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(shownText(names::rowCount), QStringLiteral("0件"));
    EXPECT_FALSE(shown(names::duplicateCount));
}

TEST_F(NameTableTest, CellsShowSourcesAndChecks) {
    show(true);
    EXPECT_EQ(shownNames(), seeded::rowNames());
    const QStringList sources{QStringLiteral("mail、page.pdf"), QStringLiteral("page.pdf"),
                              QStringLiteral("page.pdf"),       QStringLiteral("mail"),
                              QStringLiteral("page.pdf"),       QStringLiteral("scan.png")};
    // A row to review shows the caution, never its RAW label.
    const QStringList checks{QStringLiteral("一致"),          QStringLiteral("読み取り注意"),
                             QStringLiteral("読み取り注意"),  QStringLiteral("RAWに名前なし"),
                             QStringLiteral("RAWに名前なし"), QStringLiteral("RAWに同名あり")};
    for (int row = 0; row < model().rowCount(); ++row) {
        EXPECT_EQ(cell(row, NameTableModel::sourceColumn), sources.at(row)) << row;
        EXPECT_EQ(cell(row, NameTableModel::checkColumn), checks.at(row)) << row;
    }
    EXPECT_EQ(shownText(names::sourcesButton), QStringLiteral("取り込んだファイル（3）"));
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("名前"));

    // Once reviewed, the RAW label shows; without a reference, nothing.
    ASSERT_TRUE(store().markAllReviewed());
    EXPECT_EQ(cell(2, NameTableModel::checkColumn), QStringLiteral("一致"));
    ASSERT_TRUE(store().clearReference());
    EXPECT_EQ(cell(0, NameTableModel::checkColumn), QString());
}

TEST(NameTableModel, LeavesOutTheLabelsOfSourcesThatAreGone) {
    PhotoList list;
    SelectionSource kept;
    kept.label = QStringLiteral("page.pdf");
    list.sources = {kept};
    NameRow row{QUuid::createUuid(),
                QStringLiteral("_0928_0001"),
                {},
                {QUuid::createUuid(), kept.id},
                false};
    NameRow orphan{
        QUuid::createUuid(), QStringLiteral("_0928_0002"), {}, {QUuid::createUuid()}, false};
    NameTableModel model;
    model.showRows(list, {row, orphan});
    EXPECT_EQ(model.sourceText(0), QStringLiteral("page.pdf"));
    EXPECT_EQ(model.sourceText(1), QString());
    EXPECT_EQ(model.checkText(1), QString());
}

TEST_F(NameTableTest, DoubleClicksOpenTheCorrectionOnlyWithARowSelected) {
    show(true, tallWindow);
    doubleClick(belowTheRows());
    EXPECT_EQ(store().sheet(), std::nullopt);

    doubleClick(centreOfRow(1));
    EXPECT_EQ(store().selectedRow(), model().index(1, 0).data(NameTableModel::rowIDRole).toUuid());
    EXPECT_EQ(store().sheet(), AppSheet::edit);

    store().setSheet(std::nullopt);
    doubleClick(belowTheRows());
    EXPECT_EQ(store().sheet(), AppSheet::edit);
}

TEST_F(NameTableTest, APressBelowTheRowsKeepsTheSelection) {
    show(true, tallWindow);
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, centreOfRow(2));
    const std::optional<QUuid> chosen = store().selectedRow();
    ASSERT_TRUE(chosen.has_value());
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, belowTheRows());
    EXPECT_EQ(store().selectedRow(), chosen);
    EXPECT_EQ(highlighted(), chosen);

    // The arrow keys write each step.
    QTest::keyClick(&table(), Qt::Key_Down);
    EXPECT_EQ(store().selectedRow(), model().index(3, 0).data(NameTableModel::rowIDRole).toUuid());
}

TEST_F(NameTableTest, TheHighlightIsAlwaysTheStoresRow) {
    show(true, tallWindow);
    auto rowID = [&](int row) {
        return model().index(row, 0).data(NameTableModel::rowIDRole).toUuid();
    };
    auto expectInStep = [&](const std::optional<QUuid>& row, const char* after) {
        EXPECT_EQ(store().selectedRow(), row) << after;
        EXPECT_EQ(highlighted(), row) << after;
        EXPECT_EQ(enabled(names::editNameButton), row.has_value()) << after;
        EXPECT_EQ(enabled(names::excludeRowButton), row.has_value()) << after;
    };
    auto ctrlClick = [&](QPoint at) {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    };

    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, centreOfRow(2));
    expectInStep(rowID(2), "a click on a row");
    ctrlClick(centreOfRow(2));
    expectInStep(std::nullopt, "a Ctrl+click on the lit row");
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, belowTheRows());
    expectInStep(std::nullopt, "a click below the rows with nothing lit");
    ctrlClick(centreOfRow(4));
    expectInStep(rowID(4), "a Ctrl+click on another row");
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier}}) {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers, belowTheRows());
        expectInStep(rowID(4), "a click below the rows");
    }
    QTest::keyClick(&table(), Qt::Key_Space, Qt::ControlModifier);
    expectInStep(std::nullopt, "Ctrl+Space on the lit row");

    store().setSelectedRow(rowID(1));
    expectInStep(rowID(1), "the store chose a row");
    store().setSelectedRow(QUuid::createUuid());
    EXPECT_EQ(highlighted(), std::nullopt) << "a row that is not there";
    EXPECT_FALSE(enabled(names::editNameButton));
    store().setSelectedRow(rowID(3));
    expectInStep(rowID(3), "the store chose another row");
    store().setSelectedRow(std::nullopt);
    expectInStep(std::nullopt, "the store chose none");
}

TEST_F(NameTableTest, SelectionSurvivesRefreshesWithoutBeingWrittenBack) {
    MainView& view = show(true);
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, centreOfRow(3));
    const std::optional<QUuid> chosen = store().selectedRow();
    ASSERT_TRUE(chosen.has_value());
    QSignalSpy writes(&store(), &WorkspaceStore::selectedRowChanged);

    store().setTab(MainTab::clients);
    store().setTab(MainTab::list);
    WindowHarness::settle();
    EXPECT_EQ(highlighted(), chosen) << "after a tab switch";

    ASSERT_TRUE(store().updateList(std::nullopt, [](PhotoList& list) {
        NameEntry added;
        added.name = QStringLiteral("_0928_0100");
        added.sourceID = list.sources.first().id;
        list.entries.prepend(added);
    }));
    EXPECT_EQ(highlighted(), chosen) << "after an import";

    const NameRow first{model().index(0, 0).data(NameTableModel::rowIDRole).toUuid(),
                        QStringLiteral("_0928_0100"),
                        {model().index(0, 0).data(NameTableModel::rowIDRole).toUuid()},
                        {},
                        false};
    ASSERT_TRUE(store().correctName(first, QStringLiteral("_0928_0101"), true));
    EXPECT_EQ(highlighted(), chosen) << "after a correction";
    EXPECT_EQ(writes.count(), 0);

    // A row that vanished highlights nothing and disables what needs a row, yet stays chosen.
    ASSERT_TRUE(store().updateList(std::nullopt, [&](PhotoList& list) {
        for (NameEntry& entry : list.entries) {
            entry.excluded = entry.excluded || entry.id == *chosen;
        }
    }));
    EXPECT_EQ(highlighted(), std::nullopt);
    EXPECT_FALSE(enabled(names::editNameButton));
    EXPECT_EQ(store().selectedRow(), chosen);
    EXPECT_EQ(writes.count(), 0);
    (void)view;
}

TEST_F(NameTableTest, ACorrectionFarDownKeepsTheScrollPosition) {
    show();
    QStringList many;
    for (int number = 1; number <= 400; ++number) {
        many.append(QStringLiteral("_0928_%1").arg(number, 4, 10, QLatin1Char('0')));
    }
    setNames(many, true);
    table().verticalScrollBar()->setValue(table().verticalScrollBar()->maximum() - 3);
    const int scrolled = table().verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, centreOfRow(390));

    const QUuid rowID = model().index(390, 0).data(NameTableModel::rowIDRole).toUuid();
    const NameRow row{rowID, cell(390, 0), {rowID}, {}, false};
    ASSERT_TRUE(store().correctName(row, QStringLiteral("_0929_0391"), true));
    EXPECT_EQ(cell(390, 0), QStringLiteral("_0929_0391"));
    EXPECT_EQ(table().verticalScrollBar()->value(), scrolled);
}

TEST_F(NameTableTest, ContextMenuActsOnTheSelectedRow) {
    show(true, tallWindow);
    QMenu* menu = find<NameTablePanel>(names::nameTablePanel)->contextMenu();
    auto menuAction = [&](const char* name) {
        return menu->findChild<QAction*>(QString::fromLatin1(name));
    };

    emit table().customContextMenuRequested(belowTheRows());
    EXPECT_FALSE(menuAction(names::tableMenuEdit)->isEnabled());
    EXPECT_FALSE(menuAction(names::tableMenuExclude)->isEnabled());
    menu->hide();

    // A right press on a row selects it first.
    QTest::mousePress(table().viewport(), Qt::RightButton, {}, centreOfRow(0));
    QTest::mouseRelease(table().viewport(), Qt::RightButton, {}, centreOfRow(0));
    EXPECT_EQ(store().selectedRow(), model().index(0, 0).data(NameTableModel::rowIDRole).toUuid());
    emit table().customContextMenuRequested(centreOfRow(0));
    EXPECT_TRUE(menuAction(names::tableMenuEdit)->isEnabled());
    menuAction(names::tableMenuExclude)->trigger();
    menu->hide();
    EXPECT_EQ(shownNames().first(), seeded::rowNames().at(1));
}

}  // namespace
}  // namespace korvane::test
