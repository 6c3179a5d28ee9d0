#include <QSignalSpy>

#include "ViewTestSupport.h"
#include "main_window/settings/NamingRuleFields.h"
#include "names/NamingFormats.h"

namespace korvane {
namespace {

using test::ViewTest;

class NamingRuleFieldsTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        fields = std::make_unique<NamingRuleFields>(window.language);
        fields->resize(560, 300);
        ASSERT_TRUE(test::WindowHarness::showActive(*fields));
    }
    // Chooses a profile the way the user does, through the picker's own signal.
    void choose(NameProfile profile) {
        QComboBox* picker = fields->profilePicker();
        const int index = static_cast<int>(offeredNameProfiles().indexOf(profile));
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }
    void type(const QString& text) {
        fields->formatField()->selectAll();
        QTest::keyClick(fields->formatField(), Qt::Key_Delete);
        QTest::keyClicks(fields->formatField(), text);
    }

    std::unique_ptr<NamingRuleFields> fields;
};

TEST_F(NamingRuleFieldsTest, ShowsTheExamplesOfWhatIsTyped) {
    const QString hint = QStringLiteral("形式を入力すると、ここに表示例が出ます。");
    struct Case {
        const char* label;
        NameProfile profile;
        QString typed;
        QString shown;
    } const cases[] = {
        {"date", NameProfile::date, {}, QStringLiteral("_0928_0001\n_0928_0002")},
        {"one format", NameProfile::custom, QStringLiteral("_####_####"),
         QStringLiteral("_0001_0001\n_0002_0002")},
        {"two formats", NameProfile::custom, QStringLiteral("_####_####, @@##"),
         QStringLiteral("_0001_0001\nAA02")},
        {"empty", NameProfile::custom, QString(), hint},
        {"markup stays text", NameProfile::custom, QStringLiteral("<b>#"),
         QStringLiteral("<b>1\n<b>2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fields->setRule(NamingRule{});
        choose(c.profile);
        if (c.profile == NameProfile::custom) {
            type(c.typed);
        }
        const QStringList expected = namingExamples(fields->rule());
        EXPECT_EQ(fields->shownExamples(), c.shown);
        if (!expected.isEmpty()) {
            EXPECT_EQ(c.shown, expected.join(QLatin1Char('\n')));
        }
        EXPECT_EQ(fields->formatField()->isVisible(), c.profile == NameProfile::custom);
        EXPECT_EQ(test::showsText(
                      *fields,
                      QStringLiteral("#は数字1桁、@は英数字1桁。複数の形式はカンマで区切ります。")),
                  c.profile == NameProfile::custom);
        const auto* examples = fields->findChild<QLabel*>(QStringLiteral("namingExamples"));
        EXPECT_EQ(examples->textFormat(), Qt::PlainText);
    }
}

TEST_F(NamingRuleFieldsTest, ASwitchOfProfileKeepsTheTypedFormatsAndOnlyUserEditsAreAnnounced) {
    QSignalSpy changes(fields.get(), &NamingRuleFields::ruleChanged);
    fields->setRule(NamingRule{});
    EXPECT_EQ(changes.count(), 0);
    choose(NameProfile::custom);
    // A new rule carries the default formats, which the custom profile shows.
    EXPECT_EQ(fields->formatField()->text(), QStringLiteral("_####_####"));
    type(QStringLiteral("IMG_####"));
    choose(NameProfile::date);
    EXPECT_EQ(fields->rule().profile, NameProfile::date);
    EXPECT_EQ(fields->rule().templates, QStringLiteral("IMG_####"));
    choose(NameProfile::custom);
    EXPECT_EQ(fields->formatField()->text(), QStringLiteral("IMG_####"));
    fields->caseSwitch()->click();
    EXPECT_FALSE(fields->rule().caseSensitive);
    ASSERT_GT(changes.count(), 3);
    EXPECT_EQ(changes.last().first().value<NamingRule>(), fields->rule());
    // The placeholder is an example of a format, the same in both languages.
    window.language.setChoice(AppLanguage::english);
    EXPECT_EQ(fields->formatField()->placeholderText(), QStringLiteral("PHOTO_####"));
    EXPECT_EQ(fields->profilePicker()->itemText(1), QStringLiteral("Custom format"));
    EXPECT_EQ(fields->rule().templates, QStringLiteral("IMG_####"));
}

}  // namespace
}  // namespace korvane
