#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/DialogTranslation.h"
#include "platform/Preferences.h"
#include "records/LanguageStore.h"

namespace korvane {
namespace {

QString lookInLabel() {
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

TEST(DialogTranslation, QtsOwnDialogTextsFollowTheInterfaceLanguage) {
    LanguageStore language(standardPreferences());
    language.setChoice(AppLanguage::english);
    {
        const DialogTranslation translation(language);
        EXPECT_EQ(translation.installedCode(), QString());
        EXPECT_EQ(lookInLabel(), QStringLiteral("Look in:"));

        language.setChoice(AppLanguage::japanese);
        EXPECT_EQ(translation.installedCode(), QStringLiteral("ja"));
        EXPECT_NE(lookInLabel(), QStringLiteral("Look in:"));

        language.setChoice(AppLanguage::english);
        EXPECT_EQ(lookInLabel(), QStringLiteral("Look in:"));
        language.setChoice(AppLanguage::japanese);
    }
    // Gone with the run: nothing of it stays installed.
    EXPECT_EQ(lookInLabel(), QStringLiteral("Look in:"));
}

}  // namespace
}  // namespace korvane
