#include "ViewTestSupport.h"
#include "main_window/settings/CaptureMarkingSettingsView.h"

namespace korvane {
namespace {

using test::ViewTest;
using test::WindowHarness;

class CaptureMarkingSettingsViewTest : public ViewTest {
public:
    CaptureMarkingSettingsView& open() {
        if (!m_shown) {
            show();
            m_shown = true;
        }
        return sheet<CaptureMarkingSettingsView>(AppSheet::captureSettings);
    }
    static QComboBox& colors(CaptureMarkingSettingsView& view) {
        return child<QComboBox>(view, "colorPicker");
    }
    static QStringList entries(const QComboBox& combo) {
        QStringList texts;
        for (int index = 0; index < combo.count(); ++index) {
            texts.append(combo.itemText(index));
        }
        return texts;
    }
    static void choose(QComboBox& combo, int index) {
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    }
    static QString message(CaptureMarkingSettingsView& view) {
        QLabel& label = child<QLabel>(view, "validationMessage");
        return label.isVisible() ? label.text() : QString();
    }

private:
    bool m_shown = false;
};

TEST_F(CaptureMarkingSettingsViewTest, OpensOnTheStoredSettingsOrFiveStarsKeepingExistingMarks) {
    CaptureMarkingSettingsView& view = open();
    EXPECT_EQ(view.draft(), CaptureMarkingSettings::whenNoneStored());
    EXPECT_TRUE(child<QRadioButton>(view, "manualMarking").isChecked());
    EXPECT_FALSE(child<QWidget>(view, "automaticBlock").isVisible());
    EXPECT_EQ(child<QLabel>(view, "markingIntro").text(),
              QStringLiteral("Capture Oneで写真を選択したあとに行う操作を選びます。"));
    child<QRadioButton>(view, "automaticMarking").click();
    EXPECT_TRUE(child<QWidget>(view, "automaticBlock").isVisible());
    EXPECT_EQ(child<QComboBox>(view, "ratingPicker").currentText(), QStringLiteral("★★★★★"));
    EXPECT_EQ(colors(view).currentText(), QStringLiteral("変更しない"));
    EXPECT_TRUE(child<QCheckBox>(view, "preserveExisting").isChecked());
    EXPECT_TRUE(test::showsText(
        view, QStringLiteral("星と色をそれぞれ確認し、まだ付いていないものだけに付けます。")));
    child<QCheckBox>(view, "preserveExisting").click();
    EXPECT_TRUE(test::showsText(
        view,
        QStringLiteral(
            "既存の評価も、指定した星・カラータグに置き換えます。「変更しない」の項目は維持します。")));
}

TEST_F(CaptureMarkingSettingsViewTest, EachEditorOffersItsOwnColours) {
    const QStringList seven{QStringLiteral("変更しない"), QStringLiteral("赤"),
                            QStringLiteral("オレンジ"),   QStringLiteral("黄"),
                            QStringLiteral("緑"),         QStringLiteral("青"),
                            QStringLiteral("ピンク"),     QStringLiteral("紫")};
    const QStringList five{QStringLiteral("変更しない"), QStringLiteral("赤"),
                           QStringLiteral("黄"),         QStringLiteral("緑"),
                           QStringLiteral("青"),         QStringLiteral("紫")};
    CaptureMarkingSettingsView& view = open();
    EXPECT_EQ(entries(colors(view)), seven);
    store().setSheet(std::nullopt);
    store().setEditor(PhotoEditor::lightroomClassic);
    CaptureMarkingSettingsView& lightroom = open();
    EXPECT_EQ(entries(colors(lightroom)), five);
}

TEST_F(CaptureMarkingSettingsViewTest, RefusalsStayInTheSheetAndNothingIsStored) {
    CaptureMarkingSettingsView& view = open();
    child<QRadioButton>(view, "automaticMarking").click();
    choose(child<QComboBox>(view, "ratingPicker"), 0);
    click(view, QStringLiteral("保存する"));
    EXPECT_EQ(message(view), QStringLiteral("自動で付ける星かカラータグを選んでください。"));
    EXPECT_EQ(store().sheet(), AppSheet::captureSettings);
    EXPECT_FALSE(store().db().captureMarking.has_value());
    // The message stays while the user edits, until the next save.
    choose(colors(view), 1);
    EXPECT_EQ(message(view), QStringLiteral("自動で付ける星かカラータグを選んでください。"));
}

TEST_F(CaptureMarkingSettingsViewTest, TheHiddenAutomaticValuesAreSavedWithTheDraft) {
    CaptureMarkingSettingsView& view = open();
    child<QRadioButton>(view, "automaticMarking").click();
    choose(child<QComboBox>(view, "ratingPicker"), 3);
    choose(colors(view), 2);
    child<QRadioButton>(view, "manualMarking").click();
    WindowHarness::press(Qt::Key_Return);
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_EQ(store().db().captureMarking,
              (CaptureMarkingSettings{false, 3, CaptureColor::orange, true}));
}

TEST_F(CaptureMarkingSettingsViewTest, ACancelledDraftIsGoneWhenTheSheetOpensAgain) {
    CaptureMarkingSettingsView& view = open();
    child<QRadioButton>(view, "automaticMarking").click();
    choose(child<QComboBox>(view, "ratingPicker"), 1);
    click(view, QStringLiteral("キャンセル"));
    WindowHarness::settle();
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_FALSE(store().db().captureMarking.has_value());
    EXPECT_EQ(open().draft(), CaptureMarkingSettings::whenNoneStored());
}

TEST_F(CaptureMarkingSettingsViewTest, AnEditorSwitchChangesTheColoursButNotTheDraft) {
    CaptureMarkingSettingsView& view = open();
    child<QRadioButton>(view, "automaticMarking").click();
    choose(colors(view), 7);  // purple, offered by both
    choose(colors(view), 6);  // pink, offered by Capture One only
    const CaptureMarkingSettings draft = view.draft();
    ASSERT_EQ(draft.color, CaptureColor::pink);

    store().setEditor(PhotoEditor::lightroomClassic);
    EXPECT_EQ(child<QLabel>(view, "markingIntro").text(),
              QStringLiteral("Lightroom Classicで写真を選択したあとに行う操作を選びます。"));
    EXPECT_EQ(colors(view).count(), 6);
    EXPECT_EQ(colors(view).currentIndex(), -1);
    EXPECT_EQ(view.draft(), draft);

    click(view, QStringLiteral("保存する"));
    EXPECT_EQ(message(view), QStringLiteral("Lightroom Classicではこの色を使えません。"));
    EXPECT_FALSE(store().db().lightroomMarking.has_value());
    store().setError(std::nullopt);

    choose(colors(view), 5);  // purple in the shorter list
    click(view, QStringLiteral("保存する"));
    EXPECT_FALSE(store().sheet().has_value());
    EXPECT_EQ(store().db().lightroomMarking->color, CaptureColor::purple);
    EXPECT_FALSE(store().db().captureMarking.has_value());
}

}  // namespace
}  // namespace korvane
