#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QFuture>
#include <QString>
#include <QUrl>

#include "editors/LightroomRequest.h"
#include "editors/LightroomResponse.h"
#include "editors/lightroom/LightroomExchange.h"
#include "editors/lightroom/LightroomPluginFolder.h"
#include "platform/ApplicationLocator.h"
#include "platform/Preferences.h"

namespace korvane {

// The workspace store's only door to the catalogue application: one request to the plug-in and
// its answer, once the application runs, the plug-in folder is known and present, and the answer
// says `ok`.
class LightroomBridge {
public:
    static QString applicationIdentifier() {
        return QStringLiteral("com.adobe.LightroomClassicCC7");
    }
    static constexpr std::chrono::milliseconds exchangeTimeout{90000};
    static constexpr qsizetype maxSnapshotPhotos = 100000;

    // What the bridge reaches the system through; every part has the application's default.
    struct Environment {
        std::shared_ptr<ApplicationLocator> locator = makeSystemApplicationLocator();
        std::shared_ptr<Preferences> preferences = standardPreferences();
        LightroomFolderAccess access = LightroomFolderAccess::alwaysGranted();
        LightroomPluginFolder::StaleTest bookmarkIsStale;
        std::chrono::milliseconds timeout = exchangeTimeout;
        LightroomExchange::RandomSource random = LightroomExchange::systemRandomSource();
    };

    LightroomBridge();
    explicit LightroomBridge(Environment environment);

    // The answer with `ok` true, or the failure. Runs on the calling (main) thread's event loop.
    QFuture<LightroomResponse> perform(const LightroomRequest& request) const;

    // A snapshot answer whose snapshot and marks are present, bounded and agree with each other.
    QFuture<LightroomResponse> snapshot() const;
    // Throws the incomplete-answer message when a snapshot answer fails any of those checks.
    static void validateSnapshot(const LightroomResponse& answer);

    // Hands the start URL to the application; fails with the system's description.
    QFuture<void> openWithLightroom(const QUrl& url) const;

    LightroomPluginFolder pluginFolder() const;

    // The same, over the standard user defaults, for callers without a bridge.
    static QUrl resolvePluginFolder();
    static void savePluginFolderBookmark(const QUrl& folder);
    static QString pluginInstructions();
    static QString lastSavedLocationText();
    // The installed application's version text, or nothing.
    static std::optional<QString> installedVersion(ApplicationLocator& locator);
    static std::optional<QString> installedVersion();

private:
    Environment m_environment;
};

}  // namespace korvane
