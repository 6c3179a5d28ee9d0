#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main_window/kit/ShownDate.h"
#include "main_window/sheets/ListTitleSheet.h"
#include "tests/main_window/SheetTestSupport.h"

namespace korvane::test {
namespace {

class TitleSheet : public SheetTest {
public:
    QLineEdit* field() { return find<QLineEdit>("listTitleField"); }
    QPushButton* saveButton() { return find<QPushButton>("listTitleSaveButton"); }
    QComboBox* picker() { return find<QComboBox>("listClientPicker"); }
    qsizetype listCount() { return store().db().lists.size(); }

    Client client(const QString& name) {
        Client made;
        made.name = name;
        EXPECT_TRUE(store().saveClient(made)) << error().toStdString();
        return made;
    }
};

TEST_F(TitleSheet, prefillsTodaysTitleOrTheOpenListsInEitherLanguage) {
    show();
    const QString today = shownDate(store().now());
    struct Case {
        AppSheet sheet;
        AppLanguage language;
        QString title;
        QString heading;
        QString button;
    };
    const QList<Case> cases{
        {AppSheet::newList, AppLanguage::japanese, QStringLiteral("リスト ") + today,
         QStringLiteral("新しいリスト"), QStringLiteral("リストを作る")},
        {AppSheet::newList, AppLanguage::english, QStringLiteral("List ") + today,
         QStringLiteral("New List"), QStringLiteral("Create List")},
        {AppSheet::rename, AppLanguage::japanese, store().activeList()->title,
         QStringLiteral("リスト名を変更"), QStringLiteral("保存")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        window.language.setChoice(c.language);
        store().setSheet(std::nullopt);
        ASSERT_NE(open<ListTitleSheet>(c.sheet), nullptr);
        EXPECT_EQ(field()->text(), c.title);
        EXPECT_EQ(find<QLabel>("listTitleHeading")->text(), c.heading);
        EXPECT_EQ(saveButton()->text(), c.button);
        EXPECT_EQ(QApplication::focusWidget(), field());
    }
    // A change of language while open relabels the sheet and keeps what the field holds.
    window.language.setChoice(AppLanguage::english);
    field()->setText(QStringLiteral("Shoot"));
    window.language.setChoice(AppLanguage::japanese);
    EXPECT_EQ(find<QLabel>("listTitleHeading")->text(), QStringLiteral("リスト名を変更"));
    EXPECT_EQ(field()->text(), QStringLiteral("Shoot"));
}

TEST_F(TitleSheet, returnInTheFieldSavesOnceInEachMode) {
    show();
    const QString activeTitle = store().activeList()->title;
    struct Case {
        AppSheet sheet;
        QString typed;
        qsizetype listsAdded;
        bool closes;
        QString error;
        QString activeTitle;  // afterwards
    };
    const QList<Case> cases{
        // A blank new title still reaches the store, which refuses it.
        {AppSheet::newList, QStringLiteral("  \n "), 0, false,
         QStringLiteral("リスト名を入力してください。"), activeTitle},
        {AppSheet::rename, QStringLiteral("   "), 0, false, QString(), activeTitle},
        {AppSheet::newList, QStringLiteral("  Spring Lookbook "), 1, true, QString(),
         QStringLiteral("Spring Lookbook")},
        {AppSheet::rename, QStringLiteral(" 春の撮影\t"), 0, true, QString(),
         QStringLiteral("春の撮影")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        store().setSheet(std::nullopt);
        store().setError(std::nullopt);
        WindowHarness::settle();
        ASSERT_NE(open<ListTitleSheet>(c.sheet), nullptr);
        field()->setText(c.typed);
        EXPECT_EQ(saveButton()->isEnabled(), !c.typed.trimmed().isEmpty());
        const qsizetype before = listCount();
        field()->setFocus();
        type(Qt::Key_Return);
        EXPECT_EQ(listCount(), before + c.listsAdded);
        EXPECT_EQ(host().isShown(SheetLayer::appSheet), !c.closes);
        EXPECT_EQ(error(), c.error);
        EXPECT_EQ(store().activeList()->title, c.activeTitle);
        if (!c.closes) {
            EXPECT_EQ(field()->text(), c.typed);
        }
    }
}

TEST_F(TitleSheet, thePickerLeavesOutOnlyTheDefaultClientNames) {
    show();
    for (const char* name : {"Standard", "標準 ", "standard", "Studio Aoi", "標準"}) {
        client(QString::fromUtf8(name));
    }
    ASSERT_NE(open<ListTitleSheet>(AppSheet::newList), nullptr);
    // The first start's own client "標準" is left out too.
    EXPECT_EQ(items(picker()),
              (QStringList{QStringLiteral("指定なし（自分の標準設定）"), QStringLiteral("標準 "),
                           QStringLiteral("standard"), QStringLiteral("Studio Aoi")}));
    EXPECT_EQ(picker()->currentIndex(), 0);
}

TEST_F(TitleSheet, theClientIsLookedUpAgainWhenSaving) {
    show();
    const Client kept = client(QStringLiteral("Studio Aoi"));
    const Client deleted = client(QStringLiteral("Café Lumière"));
    struct Case {
        Client chosen;
        bool deleteFirst;
        std::optional<QUuid> clientID;
    };
    for (const Case& c : QList<Case>{{kept, false, kept.id}, {deleted, true, std::nullopt}}) {
        SCOPED_TRACE(c.chosen.name.toStdString());
        ASSERT_NE(open<ListTitleSheet>(AppSheet::newList), nullptr);
        choose(picker(), picker()->findText(c.chosen.name));
        if (c.deleteFirst) {
            ASSERT_TRUE(store().deleteClient(c.chosen.id));
            // The picker follows the clients; the choice stays until the save looks it up.
            EXPECT_EQ(picker()->findText(c.chosen.name), -1);
        }
        saveButton()->click();
        WindowHarness::settle();
        EXPECT_FALSE(host().isShown(SheetLayer::appSheet)) << error().toStdString();
        EXPECT_EQ(store().activeList()->clientID, c.clientID);
    }
}

TEST_F(TitleSheet, aRefusedRenameClosesAndARefusedNewListStays) {
    show();
    changeStoredFileOutside();
    struct Case {
        AppSheet sheet;
        bool closes;
    };
    for (const Case& c : QList<Case>{{AppSheet::rename, true}, {AppSheet::newList, false}}) {
        store().setError(std::nullopt);
        ASSERT_NE(open<ListTitleSheet>(c.sheet), nullptr);
        field()->setText(QStringLiteral("Refused"));
        saveButton()->click();
        WindowHarness::settle();
        EXPECT_TRUE(store().error().has_value());
        EXPECT_EQ(host().isShown(SheetLayer::appSheet), !c.closes);
        EXPECT_TRUE(host().isShown(SheetLayer::alert));
    }
    EXPECT_NE(store().activeList()->title, QStringLiteral("Refused"));
}

}  // namespace
}  // namespace korvane::test
