#include <QComboBox>
#include <QSignalSpy>

#include "main_window/WindowActions.h"
#include "main_window/list/ActionBar.h"
#include "main_window/list/IntakePanel.h"
#include "tests/main_window/ListTabTestSupport.h"

namespace korvane::test {
namespace {

namespace names = list_tab_names;

TEST_F(ListTabTest, FirstStartShowsTheDefaultListReadyForSelects) {
    show();
    struct Text {
        const char* name;
        QString text;
    } const texts[] = {
        {names::listTitle, QStringLiteral("新しいリスト")},
        {names::namingRuleButton, QStringLiteral("ファイル名の設定")},
        {names::namingRuleSummary, QStringLiteral("標準（_日付4桁_4桁連番）")},
        {names::intakeTitle, QStringLiteral("セレクトを追加")},
        {names::dropHint, QStringLiteral("JPEGフォルダをここにドロップ")},
        {names::localProcessing, QStringLiteral("このコンピューターの中で処理")},
        {names::rowCount, QStringLiteral("0件")},
        {names::sourcesButton, QStringLiteral("取り込んだファイル（0）")},
        {names::selectButton, QStringLiteral("Capture Oneで選択")},
        {names::markingCaption, QStringLiteral("星・カラータグは自分で付けます。")},
    };
    for (const Text& expected : texts) {
        EXPECT_EQ(shownText(expected.name), expected.text) << expected.name;
    }
    EXPECT_EQ(find<QComboBox>(names::clientPicker)->currentText(), QStringLiteral("標準"));

    struct State {
        const char* name;
        bool enabled;
    } const states[] = {
        {names::addManualButton, true},   {names::editNameButton, false},
        {names::excludeRowButton, false}, {names::clearListButton, false},
        {names::selectButton, false},     {names::copyListButton, false},
    };
    for (const State& expected : states) {
        EXPECT_EQ(enabled(expected.name), expected.enabled) << expected.name;
    }
    for (const char* absent : {names::reviewBanner, names::undoBar, names::duplicateCount,
                               names::undoClearButton, names::archivedBadge}) {
        EXPECT_FALSE(shown(absent)) << absent;
    }
}

TEST_F(ListTabTest, DropHintFollowsTheReturnFormat) {
    show();
    const std::pair<ReturnFormat, QString> cases[] = {
        {ReturnFormat::text, QStringLiteral("本文を貼り付けるか、ファイルをここにドロップ")},
        {ReturnFormat::document, QStringLiteral("PDF・一覧画像をここにドロップ")},
        {ReturnFormat::jpeg, QStringLiteral("JPEGフォルダをここにドロップ")},
    };
    for (const auto& [format, hint] : cases) {
        ASSERT_TRUE(store().updateList(
            std::nullopt, [format = format](PhotoList& list) { list.returnFormat = format; }));
        EXPECT_EQ(shownText(names::dropHint), hint);
    }
}

TEST_F(ListTabTest, ReviewBannerFollowsReviewsAndNotices) {
    show();
    struct Case {
        const char* what;
        int reviews;
        bool notice;
        bool banner;
        QString message;
        bool markButton;
    } const cases[] = {
        {"nothing", 0, false, false, QString(), false},
        {"notice only", 0, true, true,
         QStringLiteral("取り込み時の注意があります。元のファイルを確認してください。"), false},
        {"two to review", 2, false, true,
         QStringLiteral("読み取り注意 2件。元のファイルと名前・枚数を見比べてください。"), true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store().updateList(std::nullopt, [&](PhotoList& list) {
            SelectionSource source;
            source.label = QStringLiteral("mail");
            source.kind = QStringLiteral("text");
            if (c.notice) {
                source.notices = {QStringLiteral("注意")};
            }
            list.sources = {source};
            list.entries.clear();
            for (int number = 1; number <= 3; ++number) {
                NameEntry entry;
                entry.name = QStringLiteral("_0928_000%1").arg(number);
                entry.sourceID = source.id;
                entry.needsReview = number <= c.reviews;
                list.entries.append(entry);
            }
        }));
        EXPECT_EQ(shown(names::reviewBanner), c.banner) << c.what;
        if (c.banner) {
            EXPECT_EQ(shownText(names::reviewMessage), c.message) << c.what;
            EXPECT_TRUE(shown(names::showSourcesButton)) << c.what;
            EXPECT_EQ(shown(names::markReviewedButton), c.markButton) << c.what;
        }
    }

    // Marking reviewed clears every row at once; with no notice the banner goes.
    find<QAbstractButton>(names::markReviewedButton)->click();
    EXPECT_FALSE(shown(names::reviewBanner));
    EXPECT_EQ(store().sheet(), std::nullopt);
}

TEST_F(ListTabTest, BannerAfterMarkingReviewedKeepsOnlyTheNotice) {
    show(true);
    ASSERT_TRUE(shown(names::reviewBanner));
    EXPECT_EQ(shownText(names::reviewMessage),
              QStringLiteral("読み取り注意 2件。元のファイルと名前・枚数を見比べてください。"));
    find<QAbstractButton>(names::markReviewedButton)->click();
    EXPECT_TRUE(shown(names::reviewBanner));
    EXPECT_EQ(shownText(names::reviewMessage),
              QStringLiteral("取り込み時の注意があります。元のファイルを確認してください。"));
    EXPECT_FALSE(shown(names::markReviewedButton));
    find<QAbstractButton>(names::showSourcesButton)->click();
    EXPECT_EQ(store().sheet(), AppSheet::sources);
}

TEST_F(ListTabTest, ButtonsReachTheirSheetsAndPanels) {
    show();
    const std::pair<const char*, AppSheet> sheets[] = {
        {names::pasteTextButton, AppSheet::paste},
        {names::namingRuleButton, AppSheet::namingSettings},
        {names::addManualButton, AppSheet::manual},
        {names::sourcesButton, AppSheet::sources},
        {names::markingSettingsButton, AppSheet::captureSettings},
        {names::renameButton, AppSheet::rename},
    };
    for (const auto& [name, sheet] : sheets) {
        store().setSheet(std::nullopt);
        find<QAbstractButton>(name)->click();
        EXPECT_EQ(store().sheet(), sheet) << name;
    }
    store().setSheet(std::nullopt);

    // The file buttons open the store's own panels, which the test answers with a cancel.
    harness.stores.panels->expectOpenPanel(std::nullopt);
    find<QAbstractButton>(names::chooseJPEGFolderButton)->click();
    harness.stores.panels->expectOpenPanel(std::nullopt);
    find<QAbstractButton>(names::chooseSelectFilesButton)->click();
    EXPECT_EQ(harness.stores.panels->pendingCount(), 0u);
    EXPECT_TRUE(imports.calls().isEmpty());
}

}  // namespace
}  // namespace korvane::test
