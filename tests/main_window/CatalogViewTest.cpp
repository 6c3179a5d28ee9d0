#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "main_window/sheets/CatalogView.h"
#include "tests/main_window/SheetTestSupport.h"

namespace korvane::test {
namespace {

class Catalogue : public SheetTest {
public:
    void SetUp() override {
        lists = catalogueLists(window.stores.clock->now());
        saveLists(StoreHarness::storeRoot(), lists);
        show();
    }

    CatalogView* openCatalogue() { return open<CatalogView>(AppSheet::catalog); }
    QTableView* table() { return find<QTableView>("catalogTable"); }
    QPushButton* openButton() { return find<QPushButton>("catalogOpenButton"); }
    QPushButton* archiveButton() { return find<QPushButton>("catalogArchiveButton"); }
    QComboBox* scopePicker() { return find<QComboBox>("catalogScopePicker"); }

    void search(const QString& text) {
        QLineEdit* field = find<QLineEdit>("catalogSearchField");
        field->setText(text);
        emit field->textEdited(text);
    }

    QStringList column(int column) {
        QStringList texts;
        QAbstractItemModel* model = table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts.append(model->index(row, column).data().toString());
        }
        return texts;
    }

    int rowOf(const QString& title) { return static_cast<int>(column(0).indexOf(title)); }

    QPoint cellCentre(int row) {
        return table()->visualRect(table()->model()->index(row, 0)).center();
    }

    // What the platform delivers for a double click: press, release, double click, release.
    void doubleClick(QPoint at) {
        QWidget* viewport = table()->viewport();
        const QPointF global = viewport->mapToGlobal(QPointF(at));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        WindowHarness::settle();
    }

    QList<PhotoList> lists;
};

TEST_F(Catalogue, scopesShowTheirListsLatestUsedFirst) {
    ASSERT_NE(openCatalogue(), nullptr);
    struct Case {
        int scope;
        QStringList titles;
        QStringList states;
    };
    const QList<Case> cases{
        {0,
         {"ＳＵＭＭＥＲ ＣＡＭＰＡＩＧＮ", "Spring Lookbook", "田中様 結婚式", "ｶﾀﾛｸﾞ撮影 2025"},
         {"作業中", "作業中", "作業中", "作業中"}},
        {1, {"卒業アルバム　個人写真", "カタログ撮影 2024"}, {"保管済み", "保管済み"}},
        {2,
         {"ＳＵＭＭＥＲ ＣＡＭＰＡＩＧＮ", "Spring Lookbook", "田中様 結婚式", "ｶﾀﾛｸﾞ撮影 2025",
          "卒業アルバム　個人写真", "カタログ撮影 2024"},
         {"作業中", "作業中", "作業中", "作業中", "保管済み", "保管済み"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        choose(scopePicker(), c.scope);
        EXPECT_EQ(column(CatalogModel::titleColumn), c.titles);
        EXPECT_EQ(column(CatalogModel::stateColumn), c.states);
    }
    EXPECT_EQ(table()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("リスト名"));
    EXPECT_EQ(column(CatalogModel::countColumn).first(), QStringLiteral("0件"));
    // A half-width search finds the full-width title, and the order stays by use.
    search(QStringLiteral("カタログ"));
    EXPECT_EQ(column(0), (QStringList{"ｶﾀﾛｸﾞ撮影 2025", "カタログ撮影 2024"}));
}

TEST_F(Catalogue, theSelectionSurvivesASearchThatHidesItAndArchivingClearsIt) {
    CatalogView* sheet = openCatalogue();
    ASSERT_NE(sheet, nullptr);
    const QUuid active = lists.first().id;
    EXPECT_EQ(sheet->selected(), active);
    EXPECT_TRUE(openButton()->isEnabled());
    EXPECT_EQ(archiveButton()->text(), QStringLiteral("保管する"));

    search(QStringLiteral("田中"));
    EXPECT_EQ(sheet->selected(), active);
    EXPECT_FALSE(openButton()->isEnabled());
    EXPECT_TRUE(archiveButton()->isVisible());
    type(Qt::Key_Return);
    EXPECT_EQ(store().activeList()->id, active);
    EXPECT_TRUE(host().isShown(SheetLayer::appSheet));

    search(QString());
    EXPECT_TRUE(openButton()->isEnabled());
    ASSERT_EQ(table()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table()->selectionModel()->selectedRows().first().row(), rowOf("Spring Lookbook"));

    // A change of the database keeps the selection, and archiving clears it.
    emit store().dbChanged();
    EXPECT_EQ(sheet->selected(), active);
    archiveButton()->click();
    EXPECT_EQ(sheet->selected(), std::nullopt);
    EXPECT_EQ(rowOf("Spring Lookbook"), -1);
    EXPECT_TRUE(store().db().lists.first().archived);
    EXPECT_FALSE(archiveButton()->isVisible());
    EXPECT_FALSE(openButton()->isEnabled());
}

TEST_F(Catalogue, anArchivedActiveListIsSelectedButNotShown) {
    ASSERT_TRUE(store().setArchived(lists.first().id, true));
    CatalogView* sheet = openCatalogue();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->selected(), lists.first().id);
    EXPECT_EQ(rowOf("Spring Lookbook"), -1);
    EXPECT_FALSE(openButton()->isEnabled());
    EXPECT_EQ(archiveButton()->text(), QStringLiteral("保管から戻す"));
    archiveButton()->click();
    EXPECT_FALSE(store().db().lists.first().archived);
    EXPECT_EQ(sheet->selected(), std::nullopt);
}

TEST_F(Catalogue, aDoubleClickAnywhereOpensTheSelectedList) {
    struct Case {
        QString name;
        QString search;
        QString clicked;  // empty: the empty space below the rows
        QString opened;
    };
    const QList<Case> cases{
        {"on a row", {}, "田中様 結婚式", "田中様 結婚式"},
        {"on empty space", {}, {}, "Spring Lookbook"},
        {"with the selection hidden", "summer", {}, "Spring Lookbook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(store().updateList(lists.first().id, [](PhotoList&) {}));
        store().openList(lists.first().id);
        ASSERT_NE(openCatalogue(), nullptr);
        search(c.search);
        const QPoint at = c.clicked.isEmpty() ? QPoint(20, table()->viewport()->height() - 10)
                                              : cellCentre(rowOf(c.clicked));
        doubleClick(at);
        EXPECT_FALSE(host().isShown(SheetLayer::appSheet)) << error().toStdString();
        EXPECT_EQ(store().activeList()->title, c.opened);
    }
}

TEST_F(Catalogue, aRefusedOpenLeavesTheSheetOpen) {
    ASSERT_NE(openCatalogue(), nullptr);
    changeStoredFileOutside();
    table()->selectRow(rowOf("田中様 結婚式"));
    openButton()->click();
    WindowHarness::settle();
    EXPECT_TRUE(store().error().has_value());
    EXPECT_TRUE(host().isShown(SheetLayer::appSheet));
    EXPECT_EQ(store().activeList()->title, QStringLiteral("Spring Lookbook"));
}

}  // namespace
}  // namespace korvane::test
