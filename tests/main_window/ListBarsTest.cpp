#include <QAction>
#include <QTest>

#include "main_window/WindowActions.h"
#include "main_window/list/ActionBar.h"
#include "tests/main_window/ListTabTestSupport.h"

namespace korvane::test {
namespace {

namespace names = list_tab_names;

class ListBarsTest : public ListTabTest {
protected:
    QAction* menuAction(const char* name) {
        QAction* action = harness.find<QAction>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    QAction* selectAction() {
        return harness.mainView().windowActions().action(WindowAction::select);
    }
};

TEST_F(ListBarsTest, ControlsFollowTheListsState) {
    show(true);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool hasRows;
        bool anyExcluded;
        bool reference;
        bool undoClear;
    } const cases[] = {
        {"the seeded list", [] {}, true, true, true, false},
        {"after a clear", [&] { store().clearList(); }, false, true, true, true},
        {"after its undo", [&] { store().undoClear(); }, true, true, true, false},
        {"without the RAW listing", [&] { ASSERT_TRUE(store().clearReference()); }, true, true,
         false, false},
        {"with everything back", [&] { ASSERT_TRUE(store().includeAllNames()); }, true, false,
         false, false},
        {"a new list without names",
         [&] { ASSERT_TRUE(store().createList(QStringLiteral("Empty"), std::nullopt)); }, false,
         false, false, false},
    };
    for (const Case& c : cases) {
        c.prepare();
        for (const char* rowControl :
             {names::clearListButton, names::selectButton, names::copyListButton}) {
            EXPECT_EQ(enabled(rowControl), c.hasRows) << c.what << " " << rowControl;
        }
        EXPECT_EQ(menuAction(names::exportTextAction)->isEnabled(), c.hasRows) << c.what;
        EXPECT_EQ(menuAction(names::includeAllAction)->isEnabled(), c.anyExcluded) << c.what;
        EXPECT_EQ(menuAction(names::clearReferenceAction)->isVisible(), c.reference) << c.what;
        EXPECT_TRUE(menuAction(names::compareRawAction)->isEnabled()) << c.what;
        EXPECT_EQ(shown(names::undoClearButton), c.undoClear) << c.what;
        EXPECT_TRUE(enabled(names::addManualButton)) << c.what;
        EXPECT_TRUE(enabled(names::moreButton)) << c.what;
    }
}

TEST_F(ListBarsTest, RowControlsNeedAShownSelectedRow) {
    show(true);
    EXPECT_FALSE(enabled(names::editNameButton));
    store().setSelectedRow(store().activeList()->entries.first().id);
    EXPECT_TRUE(enabled(names::editNameButton));
    EXPECT_TRUE(enabled(names::excludeRowButton));
    find<QAbstractButton>(names::editNameButton)->click();
    EXPECT_EQ(store().sheet(), AppSheet::edit);
    find<QAbstractButton>(names::excludeRowButton)->click();
    EXPECT_FALSE(enabled(names::editNameButton));
    EXPECT_FALSE(enabled(names::excludeRowButton));
}

TEST_F(ListBarsTest, MarkingCaptionSaysWhatAutomaticMarkingDoes) {
    CaptureMarkingSettings starsKept;
    starsKept.automatic = true;
    starsKept.rating = 3;
    starsKept.preserveExisting = true;
    CaptureMarkingSettings colourChanged;
    colourChanged.automatic = true;
    colourChanged.color = CaptureColor::red;
    CaptureMarkingSettings nothingSet;
    nothingSet.automatic = true;
    CaptureMarkingSettings manual = starsKept;
    manual.automatic = false;

    const std::pair<CaptureMarkingSettings, QString> cases[] = {
        {manual, QStringLiteral("星・カラータグは自分で付けます。")},
        {nothingSet, QStringLiteral("星・カラータグは自分で付けます。")},
        {starsKept,
         starsKept.markingSummary() + QStringLiteral("を自動で付けます。既存の星・色は残します。")},
        {colourChanged, colourChanged.markingSummary() +
                            QStringLiteral("を自動で付けます。既存の星・色も変更します。")},
    };
    for (const auto& [settings, caption] : cases) {
        EXPECT_EQ(ActionBar::markingCaption(settings), caption);
    }
}

TEST_F(ListBarsTest, TheEditorSwitchChangesTitleHintAndCaption) {
    show(true);
    CaptureMarkingSettings stars;
    stars.automatic = true;
    stars.rating = 5;
    stars.preserveExisting = true;
    ASSERT_TRUE(store().saveMarkingSettings(stars));
    const QString captureTitle = shownText(names::selectButton);
    const QString captureHint = shownText(names::editorHint);
    EXPECT_EQ(shownText(names::markingCaption), ActionBar::markingCaption(stars));

    store().setEditor(PhotoEditor::lightroomClassic);
    EXPECT_EQ(shownText(names::selectButton), QStringLiteral("Lightroom Classicで選択"));
    EXPECT_NE(shownText(names::editorHint), captureHint);
    EXPECT_EQ(shownText(names::editorHint), store().editorHint());
    EXPECT_EQ(shownText(names::markingCaption), QStringLiteral("星・カラータグは自分で付けます。"));
    store().setEditor(PhotoEditor::captureOne);
    EXPECT_EQ(shownText(names::selectButton), captureTitle);
}

TEST_F(ListBarsTest, TheUndoBarFollowsTheEditorsUndoRecord) {
    show(true);
    EXPECT_FALSE(shown(names::undoBar));
    // A second window started on what a finished marking run saved.
    saveWithMarkUndo(store().db(), StoreHarness::storeRoot());
    WindowHarness marked;
    marked.showMainView();
    WindowHarness::settle();
    auto* bar = marked.find<QWidget>(QString::fromLatin1(names::undoBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(marked.find<QAbstractButton>(QString::fromLatin1(names::undoMarksButton))->text(),
              QStringLiteral("星・カラー変更を元に戻す"));
    // The record is Capture One's: with the other editor chosen there is nothing to undo.
    marked.store().setEditor(PhotoEditor::lightroomClassic);
    EXPECT_FALSE(bar->isVisible());
    marked.store().setEditor(PhotoEditor::captureOne);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(ListBarsTest, CtrlReturnFollowsTheMenusRule) {
    MainView& view = show();
    const auto pressCtrlReturn = [&] {
        QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
        WindowHarness::settle();
    };
    // Without rows the key does nothing.
    EXPECT_FALSE(selectAction()->isEnabled());
    pressCtrlReturn();
    EXPECT_EQ(store().error(), std::nullopt);
    EXPECT_FALSE(store().busy());

    ASSERT_TRUE(seedList(store()));
    EXPECT_TRUE(selectAction()->isEnabled());
    EXPECT_EQ(selectAction()->text(), shownText(names::selectButton));

    // While busy the key is dead too.
    store().importFiles({QUrl::fromLocalFile(QStringLiteral("/tmp"))}, false);
    ASSERT_TRUE(store().busy());
    EXPECT_FALSE(selectAction()->isEnabled());
    pressCtrlReturn();
    EXPECT_EQ(harness.stores.panels->alerts().size(), 0);
    harness.stores.executor->drain();
    store().setError(std::nullopt);

    // With rows it starts the selection, which first asks about the names still to review.
    harness.stores.panels->expectAlert(Panels::firstButtonResponse + 1);
    pressCtrlReturn();
    ASSERT_EQ(harness.stores.panels->alerts().size(), 1);
    EXPECT_EQ(harness.stores.panels->alerts().first().messageText,
              QStringLiteral("読み取った名前を確認しましたか？"));
}

}  // namespace
}  // namespace korvane::test
