#include "WorkspaceTestSupport.h"
#include "names/ListSummaries.h"
#include "names/NameRows.h"

namespace korvane::test {
namespace {

using NameActions = StoreTest;

const QString typedRefusal =
    QStringLiteral("ファイル名を1行に1件ずつ入力してください。パス・制御文字は使えません。");
const QString noNames = QStringLiteral(
    "ファイル名が見つかりません。ファイル名の設定を確認するか、「手動で名前を追加」を使ってください。");

TEST_F(NameActions, typedNamesAreCheckedLineByLineAndRefusedWhole) {
    struct Case {
        const char* label;
        QString text;
        std::optional<QString> error;
    };
    const QString longest = QStringLiteral("名").repeated(341) + QStringLiteral("a");  // 1024 bytes
    const QList<Case> cases{
        {"spaces around", QStringLiteral("  _0928_0001 \t\n\n_0928_0002"), std::nullopt},
        {"1024 bytes", longest, std::nullopt},
        {"1025 bytes", longest + QStringLiteral("b"), typedRefusal},
        {"slash", QStringLiteral("_0928_0001\nfolder/_0928_0002"), typedRefusal},
        {"backslash", QStringLiteral("a\\b"), typedRefusal},
        {"format character", QStringLiteral("_0928\u200B_0001"), typedRefusal},
        {"only blank lines", QStringLiteral(" \n\t\n"), noNames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        harness.makeStore(testPath(QString::fromUtf8(c.label)));
        const PhotoList before = active();
        const bool added = store().addText(c.text, true);
        EXPECT_EQ(added, !c.error.has_value());
        if (c.error) {
            EXPECT_EQ(error(), *c.error);
            EXPECT_EQ(active(), before);
        }
    }
}

TEST_F(NameActions, typedNamesKeepTheirLinesAndComeOutTrimmed) {
    const QString text = QStringLiteral("  _0928_0001 \r\n\u2028_0928_0002.JPG");
    ASSERT_TRUE(store().addText(text, true));
    const PhotoList list = active();
    ASSERT_EQ(list.sources.size(), 1);
    const SelectionSource& source = list.sources.first();
    EXPECT_EQ(source.label, QStringLiteral("手動で追加"));
    EXPECT_EQ(source.kind, QStringLiteral("manual"));
    EXPECT_EQ(source.originalText, text);
    EXPECT_EQ(source.importedAt, harness.clock->now());
    ASSERT_EQ(source.records.size(), 2);
    EXPECT_EQ(source.records.first().text, QStringLiteral("  _0928_0001 "));
    EXPECT_TRUE(source.records.first().authoritative);
    EXPECT_EQ(source.records.first().page, 1);
    EXPECT_EQ(rowNames(list),
              (QStringList{QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")}));
    EXPECT_EQ(store().status(), QStringLiteral("2件の名前を追加しました。"));

    // Names already in the list count again.
    ASSERT_TRUE(store().addText(text, true));
    EXPECT_EQ(store().status(), QStringLiteral("2件の名前を追加しました。"));
    EXPECT_EQ(rowNames(active()).size(), 2);
}

TEST_F(NameActions, pastedTextIsLimitedTo8MBAndReadUnderTheListsRule) {
    QString text = QStringLiteral("_0928_0001");
    text += QString(8'000'000 - text.size(), QLatin1Char(' '));
    ASSERT_TRUE(store().addText(text, false)) << error().toStdString();
    EXPECT_EQ(active().sources.last().label, QStringLiteral("メール・本文"));
    EXPECT_EQ(active().sources.last().kind, QStringLiteral("text"));
    EXPECT_FALSE(active().sources.last().records.first().authoritative);

    const PhotoList before = active();
    EXPECT_FALSE(store().addText(text + QLatin1Char('x'), false));
    EXPECT_EQ(error(), QStringLiteral("本文は8MB以内で追加してください。"));
    EXPECT_FALSE(store().addText(QStringLiteral("よろしくお願いします"), false));
    EXPECT_EQ(error(), noNames);
    EXPECT_EQ(active(), before);
}

TEST_F(NameActions, correctingARowRenamesEveryEntryAndSetsItsReview) {
    addNames(
        {QStringLiteral("_0928_0001"), QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")});
    const auto rowNamed = [this](const QString& name) {
        for (const NameRow& row : nameRows(active().entries, true)) {
            if (row.name == name) {
                return row;
            }
        }
        return NameRow{};
    };
    const QString original = active().entries.first().original;

    ASSERT_TRUE(store().correctName(rowNamed(QStringLiteral("_0928_0001")),
                                    QStringLiteral(" _0928_0003.jpg "), false));
    EXPECT_EQ(active().entries.at(0).name, QStringLiteral("_0928_0003"));
    EXPECT_EQ(active().entries.at(1).name, QStringLiteral("_0928_0003"));
    EXPECT_TRUE(active().entries.at(0).needsReview);
    EXPECT_EQ(active().entries.at(0).original, original);

    // Correcting to another row's name merges the two rows.
    ASSERT_TRUE(store().correctName(rowNamed(QStringLiteral("_0928_0003")),
                                    QStringLiteral("_0928_0002"), true));
    EXPECT_EQ(rowNames(active()), QStringList{QStringLiteral("_0928_0002")});
    EXPECT_FALSE(active().entries.at(0).needsReview);

    const PhotoList before = active();
    for (const QString& bad :
         {QStringLiteral("  "), QStringLiteral("a/b"), QStringLiteral("a\tb")}) {
        EXPECT_FALSE(store().correctName(rowNamed(QStringLiteral("_0928_0002")), bad, true));
        EXPECT_EQ(error(), QStringLiteral(
                               "ファイル名を1行で入力してください。パスや制御文字は使えません。"));
    }
    EXPECT_EQ(active(), before);
}

TEST_F(NameActions, clearAndItsUndoBringBackExactlyTheClearedNames) {
    addNames(
        {QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002"), QStringLiteral("_0928_0003")});
    const QList<NameEntry> entries = active().entries;
    store().setSelectedRow(entries.first().id);
    store().excludeSelectedRow();  // excluded before the clear: stays excluded
    store().setSelectedRow(entries.at(1).id);

    store().clearList();
    EXPECT_EQ(store().status(),
              QStringLiteral("一覧をクリアしました。取り込んだファイルと履歴は残しています。"));
    EXPECT_FALSE(store().selectedRow().has_value());
    ASSERT_TRUE(store().clearedNames().has_value());
    EXPECT_EQ(store().clearedNames()->entryIDs, (QSet<QUuid>{entries.at(1).id, entries.at(2).id}));
    EXPECT_TRUE(rowNames(active()).isEmpty());
    EXPECT_TRUE(store().canUndoClear());

    // Another list hides the undo; coming back shows it again.
    const QUuid cleared = active().id;
    ASSERT_TRUE(store().createList(QStringLiteral("B"), std::nullopt));
    EXPECT_FALSE(store().canUndoClear());
    store().openList(cleared);
    EXPECT_TRUE(store().canUndoClear());

    addNames({QStringLiteral("_0928_0009")});
    store().undoClear();
    EXPECT_EQ(store().status(), QStringLiteral("クリアする前の名前を一覧に戻しました。"));
    EXPECT_FALSE(store().clearedNames().has_value());
    EXPECT_EQ(rowNames(active()),
              (QStringList{QStringLiteral("_0928_0002"), QStringLiteral("_0928_0003"),
                           QStringLiteral("_0928_0009")}));
    EXPECT_TRUE(active().entries.first().excluded);
    EXPECT_FALSE(store().canUndoClear());

    // A clear with nothing left to clear does nothing.
    store().includeAllNames();
    store().clearList();
    store().setStatus(QString());
    const Database before = store().db();
    store().clearList();
    EXPECT_EQ(store().db(), before);
    EXPECT_TRUE(store().status().isEmpty());
}

TEST_F(NameActions, includingEveryNameEndsTheUndoOfAClear) {
    addNames({QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")});
    store().clearList();
    ASSERT_TRUE(store().canUndoClear());
    ASSERT_TRUE(store().includeAllNames());
    EXPECT_FALSE(store().canUndoClear());
    EXPECT_TRUE(store().clearedNames().has_value());
    EXPECT_EQ(rowNames(active()).size(), 2);
}

TEST_F(NameActions, markingReviewedLeavesExcludedEntriesAlone) {
    ASSERT_TRUE(store().addText(QStringLiteral("_0928_0001\n_0928_0002"), true));
    QList<NameRow> rows = nameRows(active().entries, true);
    ASSERT_TRUE(store().correctName(rows.at(0), QStringLiteral("_0928_0001"), false));
    ASSERT_TRUE(store().correctName(rows.at(1), QStringLiteral("_0928_0002"), false));
    store().setSelectedRow(rows.at(1).id);
    store().excludeSelectedRow();

    ASSERT_TRUE(store().markAllReviewed());
    EXPECT_FALSE(active().entries.at(0).needsReview);
    EXPECT_TRUE(active().entries.at(1).needsReview);
    EXPECT_TRUE(active().entries.at(1).excluded);
}

TEST_F(NameActions, clearAndUndoWaitWhileBusy) {
    addNames({QStringLiteral("_0928_0001")});
    harness.scanFolder = [](const QUrl&, const QSet<QString>&) { return QList<QUrl>{}; };
    harness.makeStore();
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(testFolder())});
    store().compareRawFolder();
    ASSERT_TRUE(store().busy());
    const Database before = store().db();
    store().clearList();
    EXPECT_EQ(store().db(), before);
    harness.executor->drain();
}

}  // namespace
}  // namespace korvane::test
