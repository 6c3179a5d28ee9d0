#include <gtest/gtest.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "app/ClipboardPasteboard.h"
#include "app/DesktopServices.h"
#include "app/QuitStops.h"
#include "app/SystemServices.h"
#include "tests/app/UrlRecorder.h"

namespace korvane {

namespace {

TEST(DesktopServices, OpensAddressesAndRevealsAFileByOpeningItsFolder) {
    test::UrlRecorder recorder;
    for (const char* scheme : {"https", "file"}) {
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    DesktopServices desktop;
    EXPECT_TRUE(desktop.openUrl(QUrl(QStringLiteral("https://example.com/usage"))));
    EXPECT_TRUE(desktop.revealFile(QStringLiteral("/tmp/保存場所/lists.json")));
    EXPECT_FALSE(desktop.revealFile(QString()));
    for (const char* scheme : {"https", "file"}) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    EXPECT_EQ(recorder.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/usage")),
                                            QUrl::fromLocalFile(QStringLiteral("/tmp/保存場所"))}));
}

TEST(ClipboardPasteboard, WritesAreReadBackAndNoTextIsNone) {
    ClipboardPasteboard pasteboard;
    EXPECT_TRUE(pasteboard.writeString(QStringLiteral("_0928_0001\n_0928_0002")));
    EXPECT_EQ(pasteboard.readString(), QStringLiteral("_0928_0001\n_0928_0002"));

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(pasteboard.readString(), std::nullopt);
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(pasteboard.readString(), std::nullopt);
}

TEST(SystemServices, FillEveryServiceAndShareThemWithTheWindow) {
    QuitStops quitStops;
    const ApplicationServices services = makeSystemServices(quitStops);
    const WorkspaceServices& workspace = services.workspace;
    const std::pair<const char*, bool> filled[] = {
        {"preferences", workspace.preferences != nullptr},
        {"panels", workspace.panels != nullptr},
        {"pasteboard", workspace.pasteboard != nullptr},
        {"desktop", workspace.desktop != nullptr},
        {"fileSystemInfo", workspace.fileSystemInfo != nullptr},
        {"clock", workspace.clock != nullptr},
        {"executor", workspace.executor != nullptr},
        {"pluginSource", workspace.pluginSource != nullptr},
        {"scanFolder", static_cast<bool>(workspace.scanFolder)},
        {"importItems", static_cast<bool>(workspace.importItems)},
        {"applicationLocator", workspace.applicationLocator != nullptr},
    };
    for (const auto& [field, isFilled] : filled) {
        EXPECT_TRUE(isFilled) << field;
    }
    // Only a platform with a scripting component has a host to drive Capture One through.
    EXPECT_EQ(workspace.captureOneHost != nullptr, makeStandardScriptHost() != nullptr);
    EXPECT_EQ(workspace.lightroom.locator, workspace.applicationLocator);
    EXPECT_EQ(workspace.lightroom.preferences, workspace.preferences);
    EXPECT_EQ(services.window.panels, workspace.panels);
    EXPECT_EQ(services.window.pasteboard, workspace.pasteboard);
    EXPECT_EQ(services.window.desktop, workspace.desktop);
    ASSERT_TRUE(services.window.information);
    // The plug-in the application hands out is the one it carries.
    const std::optional<QList<PluginFile>> plugin = workspace.pluginSource->files();
    ASSERT_TRUE(plugin.has_value());
    EXPECT_FALSE(plugin->isEmpty());
}

}  // namespace
}  // namespace korvane
