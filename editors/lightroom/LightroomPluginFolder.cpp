#include "editors/lightroom/LightroomPluginFolder.h"

#include <errno.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"

namespace korvane {

namespace {

QString folderUnavailable() {
    return localized(
        "Lightroom連携用フォルダを開けません。プラグインの保存先を選び直してください。");
}

// Resolving or making a bookmark fails as the system says, like the platform's own call.
[[noreturn]] void throwSystemError(int errorNumber, const QString& path) {
    throw SystemError(errorNumber, path);
}

// A real folder at an absolute path; links are not followed, since the bookmark names the folder
// itself.
void checkRealFolder(const QString& path) {
    if (!QDir::isAbsolutePath(path)) {
        throwSystemError(ENOENT, path);
    }
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        throwSystemError(errno, path);
    }
    if (!S_ISDIR(status.st_mode)) {
        throwSystemError(ENOTDIR, path);
    }
}

}  // namespace

LightroomFolderAccess LightroomFolderAccess::alwaysGranted() {
    return {[](const QUrl&) { return true; }, [](const QUrl&) {}};
}

LightroomPluginFolder::LightroomPluginFolder(std::shared_ptr<Preferences> preferences,
                                             LightroomFolderAccess access, StaleTest isStale)
    : m_preferences(std::move(preferences)),
      m_access(std::move(access)),
      m_isStale(std::move(isStale)) {}

QUrl LightroomPluginFolder::resolve() const {
    const QVariant stored = m_preferences->value(bookmarkKey());
    const bool bytes =
        stored.typeId() == QMetaType::QByteArray || stored.typeId() == QMetaType::QString;
    if (!stored.isValid() || !bytes || stored.toByteArray().isEmpty()) {
        throw AppFailure(folderUnavailable());
    }
    const QByteArray bookmark = stored.toByteArray();
    const QString path = QString::fromUtf8(bookmark);
    checkRealFolder(path);
    const QUrl folder = QUrl::fromLocalFile(QDir::cleanPath(path));
    if (m_isStale && m_isStale(bookmark)) {
        if (!m_access.start(folder)) {
            throw AppFailure(folderUnavailable());
        }
        try {
            saveBookmark(folder);
        } catch (...) {
            m_access.stop(folder);
            throw;
        }
        m_access.stop(folder);
    }
    return folder;
}

void LightroomPluginFolder::saveBookmark(const QUrl& folder) const {
    const QString path = folder.isLocalFile() ? folder.toLocalFile() : QString();
    checkRealFolder(path);
    m_preferences->setValue(bookmarkKey(), QDir::cleanPath(path).toUtf8());
}

QString LightroomPluginFolder::instructions() const {
    return localized(
               "① コルヴァーネの「設定 → 写真ソフトとの連携」でLightroom Classicを選び、「Lightroomプラグインを保存…」を押します。") +
           QLatin1Char('\n') + platformWording(PlatformText::unsyncedFolderOnThisComputer) +
           QLatin1Char('\n') + lastSavedLocationText() + QLatin1Char('\n') +
           localized(
               "② Classicの「ファイル → プラグインマネージャー → 追加」で、その「Korvane-2.0.lrplugin」を選び、有効にします。");
}

QString LightroomPluginFolder::lastSavedLocationText() const {
    QUrl folder;
    try {
        folder = resolve();
    } catch (...) {
        return localized(
            "プラグインは、保存するときに自分で選んだフォルダの中に「Korvane-2.0.lrplugin」という名前で保存されます。");
    }
    return localized("最後に保存した場所：{0}",
                     QDir(folder.toLocalFile()).filePath(pluginFolderName()));
}

}  // namespace korvane
