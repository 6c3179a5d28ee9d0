#include "ViewTestSupport.h"
#include "main_window/kit/KitColors.h"
#include "main_window/settings/NamingRuleFields.h"
#include "main_window/settings/NamingSettingsView.h"
#include "names/ListSummaries.h"

namespace korvane {
namespace {

using test::ViewTest;
using test::WindowHarness;

NamingRule customRule(const QString& templates) {
    NamingRule rule;
    rule.profile = NameProfile::custom;
    rule.templates = templates;
    return rule;
}

class NamingSettingsViewTest : public ViewTest {
public:
    NamingSettingsView& showSheet(const Database& db) {
        WindowHarness::storeDatabase(db);
        show();
        return sheet<NamingSettingsView>(AppSheet::namingSettings);
    }
    static void type(NamingSettingsView& shown, const QString& text) {
        QLineEdit* field = child<NamingRuleFields>(shown, "namingRuleFields").formatField();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    QString message(NamingSettingsView& shown) {
        QLabel& label = child<QLabel>(shown, "validationMessage");
        return label.isVisible() ? label.text() : QString();
    }
};

TEST_F(NamingSettingsViewTest, LoadsTheRuleItWillSave) {
    Database withClient = Database::init();
    withClient.lists[0].clientID = withClient.clients[0].id;
    withClient.lists[0].rule = customRule(QStringLiteral("IMG_####"));
    Database withoutClient = Database::init();
    withoutClient.lists[0].rule = customRule(QStringLiteral("DSC####"));
    Database noList = Database::init();
    noList.activeListID.reset();
    noList.defaultNamingRule = customRule(QStringLiteral("A####"));
    Database nothingStored = Database::init();
    nothingStored.activeListID.reset();
    Database camera = Database::init();
    camera.lists[0].rule.profile = NameProfile::camera;

    const struct {
        const char* label;
        Database db;
        NamingRule draft;
        bool makesDefault;
    } cases[] = {
        {"a client's list", withClient, customRule(QStringLiteral("IMG_####")), false},
        {"a list without client", withoutClient, customRule(QStringLiteral("DSC####")), true},
        {"no list, a default rule", noList, customRule(QStringLiteral("A####")), true},
        {"no list, nothing stored", nothingStored, NamingRule{}, true},
        {"a camera rule", camera, convertLegacyRule(camera.lists[0].rule), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WindowHarness harness;
        harness.language.setChoice(AppLanguage::japanese);
        WindowHarness::storeDatabase(c.db);
        harness.showMainView();
        harness.store().setSheet(AppSheet::namingSettings);
        auto* shown = qobject_cast<NamingSettingsView*>(
            harness.mainView().sheetHost().panel(SheetLayer::appSheet));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->draft(), c.draft);
        EXPECT_EQ(shown->makesDefault(), c.makesDefault);
        EXPECT_EQ(shown->draft().profile == NameProfile::custom ? 310 : 230,
                  shown->form()->height());
        EXPECT_FALSE(shown->validationMessage().has_value());
    }
}

TEST_F(NamingSettingsViewTest, TheFormGrowsForACustomRuleAndTheSheetStaysCentred) {
    NamingSettingsView& shown = showSheet(Database::init());
    EXPECT_EQ(shown.form()->height(), NamingSettingsView::builtInFormHeight);
    QComboBox* picker = child<NamingRuleFields>(shown, "namingRuleFields").profilePicker();
    picker->setCurrentIndex(1);
    emit picker->activated(1);
    WindowHarness::settle();
    EXPECT_EQ(shown.form()->height(), NamingSettingsView::customFormHeight);
    EXPECT_EQ(shown.width(), NamingSettingsView::sheetWidth);
    const QRect area = shown.parentWidget()->rect();
    EXPECT_NEAR(shown.geometry().center().y(), area.center().y(), 1);
    EXPECT_TRUE(area.contains(shown.geometry()));
}

TEST_F(NamingSettingsViewTest, ARefusedFormatStaysInTheSheetAsTyped) {
    Database db = Database::init();
    db.lists[0].rule = customRule(QStringLiteral("_####"));
    NamingSettingsView& shown = showSheet(db);
    type(shown, QStringLiteral("abc"));
    click(shown, QStringLiteral("保存する"));
    EXPECT_EQ(shownSheet(), QStringLiteral("sheet.namingSettings"));
    EXPECT_FALSE(message(shown).isEmpty());
    EXPECT_EQ(child<QLabel>(shown, "validationMessage").palette().color(QPalette::WindowText),
              kitColor(ColorRole::orange, shown.palette()));
    EXPECT_EQ(shown.draft().templates, QStringLiteral("abc"));
    EXPECT_EQ(store().db().lists[0].rule.templates, QStringLiteral("_####"));
    // The refusal stays while the user edits.
    type(shown, QStringLiteral("ab"));
    EXPECT_FALSE(message(shown).isEmpty());
}

TEST_F(NamingSettingsViewTest, WithNoListOrWhileBusyNothingIsSavedAndNothingShown) {
    {
        SCOPED_TRACE("no list");
        Database db = Database::init();
        db.activeListID.reset();
        NamingSettingsView& shown = showSheet(db);
        click(shown, QStringLiteral("保存する"));
        EXPECT_EQ(shownSheet(), QStringLiteral("sheet.namingSettings"));
        EXPECT_TRUE(message(shown).isEmpty());
        EXPECT_FALSE(store().db().defaultNamingRule.has_value());
    }
    {
        SCOPED_TRACE("busy");
        WindowHarness harness;
        harness.language.setChoice(AppLanguage::japanese);
        WindowHarness::storeDatabase(Database::init());
        harness.showMainView();
        harness.startLongAction();
        harness.store().setSheet(AppSheet::namingSettings);
        SheetPanel* shown = harness.mainView().sheetHost().panel(SheetLayer::appSheet);
        ASSERT_NE(shown, nullptr);
        click(*shown, QStringLiteral("保存する"));
        EXPECT_EQ(harness.store().sheet(), AppSheet::namingSettings);
        EXPECT_FALSE(qobject_cast<NamingSettingsView*>(shown)->validationMessage().has_value());
        harness.finishLongActions();
    }
}

TEST_F(NamingSettingsViewTest, TheSwitchDecidesWhetherTheRuleBecomesTheDefault) {
    for (const bool makeDefault : {false, true}) {
        SCOPED_TRACE(makeDefault ? "on" : "off");
        WindowHarness harness;
        harness.language.setChoice(AppLanguage::japanese);
        harness.showMainView();
        harness.store().setSheet(AppSheet::namingSettings);
        auto* shown = qobject_cast<NamingSettingsView*>(
            harness.mainView().sheetHost().panel(SheetLayer::appSheet));
        ASSERT_NE(shown, nullptr);
        QComboBox* picker = child<NamingRuleFields>(*shown, "namingRuleFields").profilePicker();
        picker->setCurrentIndex(1);
        emit picker->activated(1);
        type(*shown, QStringLiteral("IMG_####"));
        QCheckBox& toggle = child<QCheckBox>(*shown, "makeDefaultSwitch");
        if (toggle.isChecked() != makeDefault) {
            toggle.click();
        }
        WindowHarness::press(Qt::Key_Return);
        EXPECT_FALSE(harness.store().sheet().has_value());
        EXPECT_EQ(harness.store().activeList()->rule, customRule(QStringLiteral("IMG_####")));
        EXPECT_EQ(harness.store().db().defaultNamingRule.has_value(), makeDefault);
    }
}

}  // namespace
}  // namespace korvane
