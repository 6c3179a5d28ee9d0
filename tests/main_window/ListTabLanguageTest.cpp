#include <QComboBox>

#include "main_window/list/NameTableModel.h"
#include "main_window/list/NameTableView.h"
#include "tests/main_window/ListTabTestSupport.h"

namespace korvane::test {
namespace {

namespace names = list_tab_names;

const QString markup = QStringLiteral("<b>Bold</b> & <i>co</i>");

TEST_F(ListTabTest, MarkupInDataShowsLiterally) {
    show(true);
    Client client;
    client.name = markup;
    ASSERT_TRUE(store().saveClient(client));
    ASSERT_TRUE(store().updateList(std::nullopt, [](PhotoList& list) {
        list.title = markup;
        list.sources.first().label = markup;
    }));
    EXPECT_EQ(shownText(names::listTitle), markup);
    EXPECT_EQ(find<QLabel>(names::dropHint)->textFormat(), Qt::PlainText);
    auto* picker = find<QComboBox>(names::clientPicker);
    EXPECT_EQ(picker->itemText(picker->count() - 1), markup);
    auto* table = find<NameTableView>(names::nameTable);
    EXPECT_EQ(table->model()->index(0, NameTableModel::sourceColumn).data().toString(),
              markup + QStringLiteral("、page.pdf"));
    // The title's tooltip is escaped, so Qt never reads it as rich text.
    EXPECT_FALSE(find<QWidget>(names::listTitle)->toolTip().contains(QStringLiteral("<b>")));
}

TEST_F(ListTabTest, EnglishAfterASwitchWithTheDataUnchanged) {
    show(true);
    harness.language.setChoice(AppLanguage::english);
    struct Text {
        const char* name;
        QString text;
    } const texts[] = {
        {names::listTitle, QStringLiteral("新しいリスト")},  // data, stored in Japanese
        {names::namingRuleButton, QStringLiteral("File Name Settings")},
        {names::intakeTitle, QStringLiteral("Add Selects")},
        {names::dropHint, QStringLiteral("Drop a JPEG folder here")},
        {names::localProcessing, QStringLiteral("Processed on this computer")},
        {names::rowCount, QStringLiteral("6")},
        {names::sourcesButton, QStringLiteral("Imported Files (3)")},
        {names::clearListButton, QStringLiteral("Clear List")},
        {names::markReviewedButton, QStringLiteral("Mark Names as Checked")},
        {names::copyListButton, QStringLiteral("Copy List")},
        {names::markingCaption, QStringLiteral("You add stars and color tags yourself.")},
    };
    for (const Text& expected : texts) {
        EXPECT_EQ(shownText(expected.name), expected.text) << expected.name;
    }
    EXPECT_EQ(
        find<QWidget>(names::clearListButton)->toolTip(),
        QStringLiteral("Removes all names from the list. Imported files and history are kept."));
    auto* table = find<NameTableView>(names::nameTable);
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name"));
    EXPECT_EQ(table->model()->index(0, NameTableModel::checkColumn).data().toString(),
              translate(QStringLiteral("一致"), QStringLiteral("en")));
    EXPECT_EQ(table->model()->index(0, NameTableModel::nameColumn).data().toString(),
              seeded::rowNames().first());
    // The source labels are data and stay; only their separator follows the language.
    EXPECT_EQ(table->model()->index(0, NameTableModel::sourceColumn).data().toString(),
              QStringLiteral("mail, page.pdf"));
    EXPECT_EQ(shownText(names::namingRuleSummary),
              translate(QStringLiteral("標準（_日付4桁_4桁連番）"), QStringLiteral("en")));
}

}  // namespace
}  // namespace korvane::test
