#include "ViewTestSupport.h"

namespace korvane {
namespace {

using test::ViewTest;
using test::WindowHarness;

// What the settings views show, in both languages, never names a system this build is not for.
class PlatformNamesTest : public ViewTest {};

TEST_F(PlatformNamesTest, TheSettingsViewsNameNoOtherSystem) {
#ifndef Q_OS_MACOS
    window.information->values.remove(QStringLiteral("PrivacyPolicyURL"));
    show();
    const auto states = std::vector<std::pair<const char*, std::function<void()>>>{
        {"clients", [this] { store().setTab(MainTab::clients); }},
        {"settings, Capture One", [this] { store().setSheet(AppSheet::settings); }},
        {"privacy",
         [this] {
             store().setSheet(AppSheet::settings);
             click(*panel(), QStringLiteral("プライバシーについて"));
         }},
        {"settings, Lightroom Classic",
         [this] {
             store().setEditor(PhotoEditor::lightroomClassic);
             store().setSheet(AppSheet::settings);
         }},
        {"naming settings", [this] { store().setSheet(AppSheet::namingSettings); }},
        {"marking settings", [this] { store().setSheet(AppSheet::captureSettings); }},
    };
    for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
        for (const auto& [label, enter] : states) {
            SCOPED_TRACE(label);
            window.language.setChoice(AppLanguage::japanese);
            store().setSheet(std::nullopt);
            store().setTab(MainTab::list);
            WindowHarness::settle();
            enter();
            window.language.setChoice(language);
            WindowHarness::settle();
            for (const QString& text : test::visibleTexts(window.mainView())) {
                for (const char* name : {"Mac", "macOS", "Finder", "iCloud"}) {
                    EXPECT_FALSE(text.contains(QLatin1String(name))) << text.toStdString();
                }
            }
        }
    }
#endif
}

}  // namespace
}  // namespace korvane
