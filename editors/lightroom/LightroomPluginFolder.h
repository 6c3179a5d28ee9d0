#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "platform/Preferences.h"

namespace korvane {

// Starts and ends access to a folder the user chose. The platform's sandbox wants this around
// every use; here access is always granted, and tests count the calls.
struct LightroomFolderAccess {
    std::function<bool(const QUrl& folder)> start;
    std::function<void(const QUrl& folder)> stop;

    static LightroomFolderAccess alwaysGranted();
};

// The folder the user saved the plug-in into, remembered between runs. The bookmark is the
// folder's absolute path as UTF-8 bytes; it resolves while that path is a real folder and is never
// stale, except where a test says so.
class LightroomPluginFolder {
public:
    using StaleTest = std::function<bool(const QByteArray& bookmark)>;

    static QString bookmarkKey() {
        return QStringLiteral("KorvaneLightroomPluginFolderBookmarkV2");
    }
    static QString pluginFolderName() { return QStringLiteral("Korvane-2.0.lrplugin"); }
    static QString manifestName() { return QStringLiteral("Info.lua"); }

    explicit LightroomPluginFolder(
        std::shared_ptr<Preferences> preferences = standardPreferences(),
        LightroomFolderAccess access = LightroomFolderAccess::alwaysGranted(),
        StaleTest isStale = {});

    // The parent folder the plug-in was saved into (not under access), or a throw.
    QUrl resolve() const;
    // Remembers the folder; a folder that cannot be bookmarked throws and keeps the old value.
    void saveBookmark(const QUrl& folder) const;

    // Four lines on how to save the plug-in and add it to the catalogue application.
    QString instructions() const;
    // Where the plug-in was saved last, or where it will be saved.
    QString lastSavedLocationText() const;

private:
    std::shared_ptr<Preferences> m_preferences;
    LightroomFolderAccess m_access;
    StaleTest m_isStale;
};

}  // namespace korvane
