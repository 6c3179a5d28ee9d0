#include "WorkspaceTestSupport.h"
#include "names/ListSummaries.h"
#include "names/NameRows.h"

namespace korvane::test {
namespace {

using EndToEnd = StoreTest;

TEST_F(EndToEnd, aListFromPastedNamesToExportedText) {
    ASSERT_TRUE(store().createList(QStringLiteral("秋の撮影"), std::nullopt))
        << error().toStdString();
    harness.clock->advance(5);
    const QString mail = QStringLiteral(
        "いつもありがとうございます。\n以下でお願いします。\n_0928_0001\n_0928_0002、_0928_0003\n_0928_0004.JPG\n");
    store().setMailDraft(mail);
    ASSERT_TRUE(store().addText(store().mailDraft(), false)) << error().toStdString();
    EXPECT_EQ(rowNames(active()),
              (QStringList{QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002"),
                           QStringLiteral("_0928_0003"), QStringLiteral("_0928_0004")}));

    // Corrected, excluded and reviewed.
    harness.clock->advance(5);
    QList<NameRow> rows = nameRows(active().entries, active().rule.caseSensitive);
    ASSERT_TRUE(store().correctName(rows.at(3), QStringLiteral("_0928_0014"), false));
    store().setSelectedRow(rows.at(1).id);
    store().excludeSelectedRow();
    EXPECT_EQ(reviewCount(active()), 1);
    ASSERT_TRUE(store().markAllReviewed());
    EXPECT_EQ(reviewCount(active()), 0);
    const QStringList expected{QStringLiteral("_0928_0001"), QStringLiteral("_0928_0003"),
                               QStringLiteral("_0928_0014")};
    EXPECT_EQ(rowNames(active()), expected);

    // Copied and exported.
    harness.clock->advance(5);
    store().copyNames(std::nullopt, QStringLiteral("リストをコピー"));
    EXPECT_EQ(harness.pasteboard->contents(), expected.join(QLatin1Char('\n')));
    const QString target = testPath(QStringLiteral("秋の撮影.txt"));
    harness.panels->expectSavePanel(QUrl::fromLocalFile(target));
    store().exportNamesText();
    QFile exported(target);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(exported.readAll()),
              expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    EXPECT_FALSE(store().error().has_value()) << error().toStdString();
    const PhotoList list = active();
    ASSERT_EQ(list.history.size(), 2);
    EXPECT_EQ(list.history.at(0).names, expected);
    EXPECT_EQ(list.history.at(1).kind, QStringLiteral("テキストを書き出し"));
    EXPECT_EQ(list.sources.size(), 1);
    EXPECT_EQ(list.updatedAt, harness.clock->now());

    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
    harness.makeStore();
    EXPECT_EQ(store().db(), StoreHarness::readDatabase());
    EXPECT_EQ(store().activeList(), list);
}

}  // namespace
}  // namespace korvane::test
