#include <QFile>

#include "ViewTestSupport.h"
#include "main_window/settings/PrivacyView.h"
#include "records/PlatformWording.h"

namespace korvane {
namespace {

using test::ViewTest;

QString fixture(const char* name) {
    QFile file(QStringLiteral(KORVANE_FIXTURES_DIR "/privacy/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(PrivacyText, BothFormsAreTheStatementByteForByteAndBothHaveTheirEnglish) {
    const PlatformWordingForms forms = platformWordingForms(PlatformText::privacyStatement);
    EXPECT_EQ(forms.mac.toUtf8(), fixture("mac.txt").toUtf8());
    EXPECT_EQ(forms.elsewhere.toUtf8(), fixture("elsewhere.txt").toUtf8());
    for (const QString& form : {forms.mac, forms.elsewhere}) {
        EXPECT_TRUE(englishTable().contains(form));
        EXPECT_TRUE(form.startsWith(QStringLiteral("写真・メール本文・PDFの取り扱い\n\n")));
        EXPECT_TRUE(form.endsWith(QStringLiteral("本文はアプリ内に残ります。\n")));
        EXPECT_FALSE(form.endsWith(QStringLiteral("\n\n")));
        EXPECT_FALSE(form.contains(QStringLiteral("\n\n\n")));
    }
    EXPECT_FALSE(forms.elsewhere.contains(QStringLiteral("Mac")));
}

class PrivacyViewTest : public ViewTest {};

TEST_F(PrivacyViewTest, ShowsThisSystemsStatementInTheInterfaceLanguage) {
    show();
    store().setSheet(AppSheet::settings);
    click(*panel(), QStringLiteral("プライバシーについて"));
    auto* privacy = qobject_cast<PrivacyView*>(panel(SheetLayer::childSheet));
    ASSERT_NE(privacy, nullptr);
    const QString statement = platformWordingKey(PlatformText::privacyStatement);
#ifdef Q_OS_MACOS
    EXPECT_EQ(statement, fixture("mac.txt"));
#else
    EXPECT_EQ(statement, fixture("elsewhere.txt"));
#endif
    EXPECT_EQ(privacy->text(), statement);
    const auto& label = child<QLabel>(*privacy, "privacyText");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_TRUE(label.textInteractionFlags() & Qt::TextSelectableByMouse);

    window.language.setChoice(AppLanguage::english);
    EXPECT_EQ(privacy->text(), englishTable().value(statement));
    EXPECT_TRUE(test::showsText(*privacy, QStringLiteral("Close")));
}

}  // namespace
}  // namespace korvane
