#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main_window/sheets/EditNameSheet.h"
#include "names/NameRows.h"
#include "tests/main_window/SheetTestSupport.h"

namespace korvane::test {
namespace {

class EditName : public SheetTest {
public:
    void SetUp() override {
        show();
        ASSERT_TRUE(store().addText(QStringLiteral("_0412_0001\n_0412_0001\n_0412_0002"), true));
    }

    QList<NameRow> rows() {
        const PhotoList list = *store().activeList();
        return nameRows(list.entries, list.rule.caseSensitive);
    }

    EditNameSheet* editRow(int index) {
        store().setSelectedRow(rows().at(index).id);
        return open<EditNameSheet>(AppSheet::edit);
    }

    QLineEdit* field() { return find<QLineEdit>("editNameField"); }
    QCheckBox* confirmed() { return find<QCheckBox>("editNameConfirmed"); }
    QPushButton* saveButton() { return find<QPushButton>("editNameSaveButton"); }
};

TEST_F(EditName, savesTheRowWithTheCheckboxAsSet) {
    struct Case {
        bool confirmed;
        QString typed;
        QString saved;
        bool needsReview;
    };
    const QList<Case> cases{
        {true, QStringLiteral(" _0412_0011.jpg "), QStringLiteral("_0412_0011"), false},
        {false, QStringLiteral("_0412_0011"), QStringLiteral("_0412_0011"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_NE(editRow(0), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field());
        EXPECT_TRUE(confirmed()->isChecked());
        EXPECT_EQ(find<QLabel>("editNameNote")->text(),
                  QStringLiteral("同じ名前の2件をまとめて修正します。"));
        field()->setText(c.typed);
        confirmed()->setChecked(c.confirmed);
        type(Qt::Key_Return);
        EXPECT_FALSE(host().isShown(SheetLayer::appSheet)) << error().toStdString();
        const NameRow row = rows().at(0);
        EXPECT_EQ(row.name, c.saved);
        EXPECT_EQ(row.entryIDs.size(), 2);
        EXPECT_EQ(row.needsReview, c.needsReview);
    }
}

TEST_F(EditName, aRefusedNameKeepsTheInputAndACancelForgetsIt) {
    ASSERT_NE(editRow(1), nullptr);
    for (const QString& refused : {QString(), QStringLiteral("a/b"), QStringLiteral("a\nb")}) {
        store().setError(std::nullopt);
        field()->setText(refused);
        confirmed()->setChecked(false);
        saveButton()->click();
        WindowHarness::settle();
        EXPECT_EQ(error(), QStringLiteral(
                               "ファイル名を1行で入力してください。パスや制御文字は使えません。"));
        EXPECT_TRUE(host().isShown(SheetLayer::appSheet));
        EXPECT_EQ(field()->text(), refused);
        EXPECT_FALSE(confirmed()->isChecked());
    }
    store().setError(std::nullopt);
    WindowHarness::settle();
    type(Qt::Key_Escape);
    EXPECT_FALSE(host().isShown(SheetLayer::appSheet));
    EXPECT_EQ(rows().at(1).name, QStringLiteral("_0412_0002"));

    // Opened again, it starts from the stored name with the checkbox on.
    ASSERT_NE(editRow(1), nullptr);
    EXPECT_EQ(field()->text(), QStringLiteral("_0412_0002"));
    EXPECT_TRUE(confirmed()->isChecked());
}

TEST_F(EditName, withoutARowOnlyTheHeadingAndCancelShow) {
    store().setSelectedRow(std::nullopt);
    ASSERT_NE(open<EditNameSheet>(AppSheet::edit), nullptr);
    EXPECT_EQ(field(), nullptr);
    EXPECT_EQ(saveButton(), nullptr);
    EXPECT_NE(find<QPushButton>("editNameCancelButton"), nullptr);
    type(Qt::Key_Return);
    EXPECT_TRUE(host().isShown(SheetLayer::appSheet));
    type(Qt::Key_Escape);
    EXPECT_FALSE(host().isShown(SheetLayer::appSheet));
}

}  // namespace
}  // namespace korvane::test
