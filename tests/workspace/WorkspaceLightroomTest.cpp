#include <QJsonArray>
#include <QTest>

#include "WorkspaceTestSupport.h"

namespace korvane::test {
namespace {

using namespace std::chrono_literals;

// The fake catalogue's three photos, the first with three stars and the red label, as a list.
class LightroomSelection : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        harness.startLightroom();
        store().setEditor(PhotoEditor::lightroomClassic);
        addNames(
            {QStringLiteral("IMG_0001"), QStringLiteral("IMG_0002"), QStringLiteral("IMG_0003")});
    }

    // The window stays live while the catalogue answers: posted calls and the event loop run
    // until the store is idle.
    void waitIdle() {
        harness.executor->drain();
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                harness.executor->drain();
                return !store().busy();
            },
            20000));
    }

    QStringList sentActions() const {
        QStringList actions;
        for (const QJsonObject& request : harness.lightroomPlugin.pendingRequests) {
            actions.append(request.value(QStringLiteral("request"))
                               .toObject()
                               .value(QStringLiteral("action"))
                               .toString());
        }
        return actions;
    }
};

TEST_F(LightroomSelection, aReadyPlanIsSelectedThroughThePlugin) {
    EXPECT_EQ(store().selectButtonTitle(), QStringLiteral("Lightroom Classicで選択"));
    store().prepareSelection();
    EXPECT_EQ(store().progress(), QStringLiteral("Lightroom Classicの写真を確認しています…"));
    waitIdle();

    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(), QStringLiteral("3枚をLightroom Classicで選択しました。"));
    EXPECT_EQ(harness.lightroomPlugin.catalog.selectedIDs,
              (QStringList{QStringLiteral("A-1"), QStringLiteral("B-2"), QStringLiteral("C-3")}));
    EXPECT_FALSE(store().db().lightroomUndo.has_value());
    const ListHistory item = active().history.last();
    EXPECT_EQ(item.kind, QStringLiteral("Lightroom Classicで選択"));
    EXPECT_EQ(item.note, QStringLiteral("星・カラータグは変更していません。"));
    EXPECT_EQ(item.documentName, QStringLiteral("Wedding"));
    EXPECT_EQ(item.captureVersion, QStringLiteral("13.1"));
}

TEST_F(LightroomSelection, marksUseTheSettingsOfTheRunsStartAndCanBeUndone) {
    ASSERT_TRUE(
        store().saveMarkingSettings(CaptureMarkingSettings{true, 5, CaptureColor::purple, true}));
    // Changed while the catalogue works on the request: this run keeps what it started with.
    harness.lightroomPlugin.editAnswer = [this](QJsonObject& answer) {
        if (!answer.contains(QStringLiteral("snapshot"))) {
            EXPECT_TRUE(store().saveMarkingSettings(CaptureMarkingSettings::whenNoneStored()));
        }
    };
    store().prepareSelection();
    waitIdle();

    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(sentActions(), (QStringList{QStringLiteral("snapshot"), QStringLiteral("apply")}));
    ASSERT_TRUE(store().db().lightroomUndo.has_value());
    const LightroomUndo record = *store().db().lightroomUndo;
    EXPECT_TRUE(record.completed);
    ASSERT_EQ(record.changes.size(), 2);
    EXPECT_EQ(record.changes.first().id, QStringLiteral("B-2"));
    EXPECT_EQ(record.changes.first().after, (LightroomMark{5, QStringLiteral("Purple")}));
    EXPECT_EQ(active().history.last().kind,
              QStringLiteral("Lightroom Classicで選択・星／カラー付与"));
    EXPECT_EQ(active().history.last().note, QStringLiteral("★5・紫タグ"));

    ASSERT_TRUE(store().canUndoMarks());
    store().undoMarks();
    waitIdle();
    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(), QStringLiteral("2枚の星・カラータグを変更前に戻しました。"));
    EXPECT_FALSE(store().db().lightroomUndo.has_value());
    EXPECT_EQ(active().history.last().kind,
              QStringLiteral("Lightroom Classicの星・カラー変更を元に戻す"));
    EXPECT_EQ(active().history.last().documentName, QStringLiteral("Wedding"));
    EXPECT_TRUE(active().history.last().note.isEmpty());
}

TEST_F(LightroomSelection, whatChangesDuringTheWaitIsCaught) {
    struct Case {
        const char* label;
        std::function<void(LightroomSelection&)> meanwhile;
    };
    const QList<Case> cases{
        {"the editor switched",
         [](LightroomSelection& t) { t.store().setEditor(PhotoEditor::captureOne); }},
        {"a row excluded",
         [](LightroomSelection& t) {
             t.store().setSelectedRow(t.active().entries.first().id);
             t.store().excludeSelectedRow();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store().setEditor(PhotoEditor::lightroomClassic);
        store().includeAllNames();
        harness.lightroomPlugin.answerDelay = 200ms;
        store().prepareSelection();
        harness.executor->drain();
        c.meanwhile(*this);
        waitIdle();
        EXPECT_EQ(error(), QStringLiteral("リストが変わりました。もう一度実行してください。"));
        EXPECT_FALSE(store().capturePlan().has_value());
        EXPECT_FALSE(sentActions().contains(QStringLiteral("apply")));
    }
}

TEST_F(LightroomSelection, refusalsBeforeAndAfterTheApplyRequest) {
    // A colour whose label the catalogue does not give stops before anything is saved or sent.
    ASSERT_TRUE(store().saveMarkingSettings(
        CaptureMarkingSettings{true, std::nullopt, CaptureColor::purple, false}));
    harness.lightroomPlugin.catalog.colorLabels.insert(QStringLiteral("purple"), QString());
    store().prepareSelection();
    waitIdle();
    EXPECT_EQ(error(), QStringLiteral("Lightroom Classicのカラー設定を確認してください。"));
    EXPECT_FALSE(store().db().lightroomUndo.has_value());
    EXPECT_EQ(sentActions(), QStringList{QStringLiteral("snapshot")});

    // An answer selecting other photos than asked: the record stays unfinished.
    harness.lightroomPlugin.catalog.colorLabels = FakeLightroomCatalog::defaultColorLabels();
    harness.lightroomPlugin.editAnswer = [](QJsonObject& answer) {
        if (!answer.contains(QStringLiteral("snapshot"))) {
            answer.insert(QStringLiteral("selectedIDs"), QJsonArray{QStringLiteral("A-1")});
        }
    };
    store().prepareSelection();
    waitIdle();
    EXPECT_EQ(error(), QStringLiteral("Lightroom Classicの選択結果を確認できません。"));
    ASSERT_TRUE(store().db().lightroomUndo.has_value());
    EXPECT_FALSE(store().db().lightroomUndo->completed);

    // That record is the only way back; a new run asks before it would replace it.
    const QUuid unfinished = store().db().lightroomUndo->id;
    harness.panels->expectAlert(Panels::firstButtonResponse + 1);
    store().setError(std::nullopt);
    store().prepareSelection();
    EXPECT_FALSE(store().busy());
    EXPECT_FALSE(store().error().has_value());
    EXPECT_EQ(store().db().lightroomUndo->id, unfinished);
}

}  // namespace
}  // namespace korvane::test
