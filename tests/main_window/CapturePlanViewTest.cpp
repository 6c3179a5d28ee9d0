#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "main_window/sheets/CapturePlanView.h"
#include "main_window/sheets/PlanCard.h"
#include "tests/main_window/SheetTestSupport.h"

namespace korvane::test {
namespace {

class PlanSheet : public SheetTest {
public:
    CapturePlanView* planSheet() {
        WindowHarness::settle();
        return qobject_cast<CapturePlanView*>(host().panel(SheetLayer::planSheet));
    }
    QLabel* summary() { return find<QLabel>("planSummary"); }
    QPushButton* selectButton() { return find<QPushButton>("planSelectButton"); }
    PlanCard* card(int index) { return planSheet()->findChildren<PlanCard*>().at(index); }
    QString caption(int index) {
        return card(index)->findChild<QLabel*>("planCardCaption")->text();
    }

    // The photo whose detail ends the picker item, chosen in the card's picker.
    void choose(int cardIndex, int item) { SheetTest::choose(card(cardIndex)->picker(), item); }
};

// What the sheet shows for the simulated session: one name found once, one on two visible photos
// (a third hidden), one on two variants of an image, one hidden, one missing.
TEST_F(PlanSheet, showsEveryMatchAndOffersOnlyVisibleCandidates) {
    show();
    publishMixedPlan(window.stores);
    CapturePlanView* sheet = planSheet();
    ASSERT_NE(sheet, nullptr) << error().toStdString();

    EXPECT_EQ(find<QLabel>("planTitle")->text(), QStringLiteral("Capture Oneの対象を確認"));
    EXPECT_EQ(find<QLabel>("planSubtitle")->text(), QStringLiteral("Tanaka Wedding / Capture"));
    EXPECT_TRUE(summary()->text().startsWith(QStringLiteral("5件中、1件の対象を確認できました。")));
    EXPECT_EQ(selectButton()->text(), QStringLiteral("5枚を選択"));
    EXPECT_FALSE(selectButton()->isEnabled());

    struct Expected {
        QString caption;
        QStringList items;  // empty: no picker
    };
    const QList<Expected> expected{
        {QStringLiteral("対象を確認"), {}},
        {QStringLiteral("別の画像に同じ名前があります"),
         {QStringLiteral("選んでください"),
          QStringLiteral("Capture / _0412_0002.CR3 / バリアント 2"),
          QStringLiteral("Selects / _0412_0002.CR3 / バリアント 3")}},
        {QStringLiteral("バリアントを選んでください"),
         {QStringLiteral("選んでください"),
          QStringLiteral("Capture / _0412_0003.CR3 / バリアント 5"),
          QStringLiteral("Capture / _0412_0003.CR3 / バリアント 6")}},
        {QStringLiteral("フィルターで非表示です"), {}},
        {QStringLiteral("今の表示範囲に名前がありません"), {}},
    };
    ASSERT_EQ(sheet->findChildren<PlanCard*>().size(), expected.size());
    for (int at = 0; at < expected.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(caption(at), expected.at(at).caption);
        if (expected.at(at).items.isEmpty()) {
            EXPECT_EQ(card(at)->picker(), nullptr);
        } else {
            ASSERT_NE(card(at)->picker(), nullptr);
            EXPECT_EQ(items(card(at)->picker()), expected.at(at).items);
        }
    }
    // The missing and hidden names keep the plan from being ready whatever is chosen.
    choose(1, 1);
    choose(2, 2);
    EXPECT_TRUE(summary()->text().startsWith(QStringLiteral("5件中、3件")));
    EXPECT_FALSE(selectButton()->isEnabled());
    EXPECT_EQ(store().capturePlan()->matches.at(1).resolvedID, std::nullopt);
}

// Choices, counts and readiness, step by step.
TEST_F(PlanSheet, countsFollowTheChoicesAndReadinessRefusesAPhotoChosenTwice) {
    show();
    // Two names that could each be either of the same two photos.
    CapturePlan plan;
    plan.id = QUuid::createUuid();
    plan.names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    CaptureVariant p1{QStringLiteral("p1"), QStringLiteral("A"), true, 1, std::nullopt};
    CaptureVariant p2{QStringLiteral("p2"), QStringLiteral("A"), true, 2, std::nullopt};
    CaptureVariant p3{QStringLiteral("p3"), QStringLiteral("C"), true, 3, std::nullopt};
    plan.matches = {{QStringLiteral("A"), CaptureMatchKind::ambiguous, {p1, p2}, std::nullopt},
                    {QStringLiteral("B"), CaptureMatchKind::ambiguous, {p1, p2}, std::nullopt},
                    {QStringLiteral("C"), CaptureMatchKind::matched, {p3}, QStringLiteral("p3")}};
    store().setCapturePlan(plan);
    ASSERT_NE(planSheet(), nullptr);

    struct Step {
        int card;
        int item;
        qsizetype resolved;
        bool ready;
        QString caption;
    };
    const QList<Step> steps{
        {0, 1, 2, false, QStringLiteral("対象を確認")},
        {1, 1, 3, false, QStringLiteral("対象を確認")},  // the same photo twice
        {1, 2, 3, true, QStringLiteral("対象を確認")},
        {0, 0, 2, false, QStringLiteral("別の画像に同じ名前があります")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.card * 10 + step.item);
        choose(step.card, step.item);
        EXPECT_TRUE(summary()->text().startsWith(
            QStringLiteral("3件中、%1件の対象を確認できました。").arg(step.resolved)));
        EXPECT_EQ(selectButton()->isEnabled(), step.ready);
        EXPECT_EQ(caption(step.card), step.caption);
    }
    // The store's plan is untouched until the button sends the copy.
    EXPECT_EQ(store().capturePlan(), plan);
    EXPECT_EQ(selectButton()->text(), QStringLiteral("3枚を選択"));
}

TEST_F(PlanSheet, aFailedRunKeepsTheChoicesAndASuccessClosesTheSheetOnce) {
    show();
    publishChoosablePlan(window.stores);
    ASSERT_NE(planSheet(), nullptr) << error().toStdString();
    choose(1, 2);
    choose(2, 1);
    ASSERT_TRUE(selectButton()->isEnabled());

    // Capture One quits before the selection: the run fails, the sheet stays with the choices.
    window.stores.captureOne->failAt(QStringLiteral("selection"), 1, QStringLiteral("start"), -600,
                                     std::nullopt);
    int planChanges = 0;
    QObject::connect(&store(), &WorkspaceStore::capturePlanChanged,
                     [&planChanges] { ++planChanges; });
    selectButton()->click();
    EXPECT_TRUE(store().busy());
    EXPECT_FALSE(selectButton()->isEnabled());
    window.stores.executor->drain();
    WindowHarness::settle();
    ASSERT_TRUE(store().error().has_value());
    CapturePlanView* sheet = planSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->plan().matches.at(1).resolvedID, QStringLiteral("v2b"));
    EXPECT_EQ(card(1)->picker()->currentIndex(), 2);
    EXPECT_EQ(card(2)->picker()->currentIndex(), 1);
    EXPECT_TRUE(selectButton()->isEnabled());
    EXPECT_TRUE(host().isShown(SheetLayer::alert));
    store().setError(std::nullopt);

    // The second try succeeds: the store clears the plan and the sheet goes, written back never.
    selectButton()->click();
    window.stores.executor->drain();
    WindowHarness::settle();
    EXPECT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(window.stores.captureOne->selectedIDs(),
              (QStringList{QStringLiteral("v1"), QStringLiteral("v2b"), QStringLiteral("v3a")}));
    EXPECT_EQ(planSheet(), nullptr);
    EXPECT_EQ(planChanges, 1);
}

TEST_F(PlanSheet, escapeClearsThePlanAndReturnDoesNothing) {
    show();
    publishChoosablePlan(window.stores);
    ASSERT_NE(planSheet(), nullptr);
    choose(1, 1);
    choose(2, 1);
    ASSERT_TRUE(selectButton()->isEnabled());
    const int scripts = static_cast<int>(window.stores.captureOne->sent.size());

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        type(key);
        EXPECT_NE(planSheet(), nullptr);
        EXPECT_FALSE(store().busy());
    }
    EXPECT_EQ(window.stores.captureOne->sent.size(), scripts);
    type(Qt::Key_Escape);
    EXPECT_EQ(planSheet(), nullptr);
    EXPECT_FALSE(store().capturePlan().has_value());
}

TEST_F(PlanSheet, followsThePublishedPlanByItsIdOnly) {
    show();
    publishChoosablePlan(window.stores);
    CapturePlanView* first = planSheet();
    ASSERT_NE(first, nullptr);
    choose(1, 1);

    // Store signals of a failed run, and a language change, keep the sheet and its copy.
    emit store().dbChanged();
    emit store().busyChanged();
    window.language.setChoice(AppLanguage::english);
    WindowHarness::settle();
    EXPECT_EQ(planSheet(), first);
    EXPECT_EQ(card(1)->picker()->currentIndex(), 1);
    EXPECT_EQ(card(1)->picker()->itemText(0), QStringLiteral("Choose"));
    EXPECT_TRUE(card(1)->picker()->itemText(1).endsWith(QStringLiteral("Variant 2")))
        << card(1)->picker()->itemText(1).toStdString();
    window.language.setChoice(AppLanguage::japanese);

    // The same id again changes nothing; a new id (the menu's key again) gives a new sheet.
    store().setCapturePlan(store().capturePlan());
    EXPECT_EQ(planSheet(), first);
    CapturePlan again = *store().capturePlan();
    again.id = QUuid::createUuid();
    store().setCapturePlan(again);
    CapturePlanView* second = planSheet();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->plan().matches.at(1).resolvedID, std::nullopt);

    // Switching the editor drops the plan, and with it the sheet.
    store().setEditor(PhotoEditor::lightroomClassic);
    EXPECT_EQ(planSheet(), nullptr);
}

TEST_F(PlanSheet, liesAboveTheCatalogueAndBuildsLongPlansAsTheyScroll) {
    show();
    store().setSheet(AppSheet::catalog);
    CapturePlan plan;
    plan.id = QUuid::createUuid();
    for (int at = 0; at < 10'000; ++at) {
        const QString name = QStringLiteral("_0412_%1").arg(at, 5, 10, QLatin1Char('0'));
        plan.names.append(name);
        plan.matches.append({name, CaptureMatchKind::missing, {}, std::nullopt});
    }
    store().setCapturePlan(plan);
    CapturePlanView* sheet = planSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(host().topLayer(), SheetLayer::planSheet);
    EXPECT_TRUE(host().isShown(SheetLayer::appSheet));
    EXPECT_LT(sheet->builtCardCount(), 100);

    QScrollBar* bar = find<QScrollArea>("planScroll")->verticalScrollBar();
    const int before = sheet->builtCardCount();
    bar->setValue(bar->maximum());
    WindowHarness::settle();
    EXPECT_GT(sheet->builtCardCount(), before);
    // Escape closes the top sheet only.
    type(Qt::Key_Escape);
    EXPECT_EQ(planSheet(), nullptr);
    EXPECT_TRUE(host().isShown(SheetLayer::appSheet));
}

TEST_F(PlanSheet, theMarkingTextFollowsTheEditorsSettings) {
    show();
    struct Case {
        std::optional<CaptureMarkingSettings> settings;
        QString text;
    };
    const QList<Case> cases{
        {std::nullopt, QStringLiteral("星・カラータグは変更しません。")},
        {CaptureMarkingSettings{true, 5, std::nullopt, true},
         QStringLiteral("★5を付けます。既存の評価は残します。")},
        {CaptureMarkingSettings{true, std::nullopt, CaptureColor::red, false},
         QStringLiteral("赤タグを付けます。既存の評価も変更します。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.settings) {
            ASSERT_TRUE(store().saveMarkingSettings(*c.settings)) << error().toStdString();
        }
        CapturePlan plan;
        plan.id = QUuid::createUuid();
        store().setCapturePlan(plan);
        ASSERT_NE(planSheet(), nullptr);
        EXPECT_EQ(find<QLabel>("planMarkingText")->text(), c.text);
    }
}

}  // namespace
}  // namespace korvane::test
