#include <QDir>
#include <QFileInfo>

#include "editors/CaptureColor.h"
#include "editors/lightroom/LightroomExchange.h"
#include "editors/lightroom/LightroomPluginFolder.h"
#include "platform/Panels.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "workspace/ErrorDescription.h"
#include "workspace/PluginFolderCopy.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

CaptureMarkingSettings WorkspaceStore::markingSettings() const {
    const std::optional<CaptureMarkingSettings>& stored =
        m_editor == PhotoEditor::lightroomClassic ? m_db.lightroomMarking : m_db.captureMarking;
    return stored.value_or(CaptureMarkingSettings::whenNoneStored());
}

bool WorkspaceStore::saveMarkingSettings(const CaptureMarkingSettings& settings) {
    try {
        settings.validate();
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return false;
    }
    if (settings.color && !markingColors(m_editor).contains(*settings.color)) {
        setError(localized("Lightroom Classicではこの色を使えません。"));
        return false;
    }
    const PhotoEditor editor = m_editor;
    return commit([&settings, editor](Database& next) {
        if (editor == PhotoEditor::lightroomClassic) {
            next.lightroomMarking = settings;
        } else {
            next.captureMarking = settings;
        }
    });
}

void WorkspaceStore::saveLightroomPlugin() {
    const std::optional<QList<PluginFile>> plugin =
        m_services.pluginSource ? m_services.pluginSource->files() : std::nullopt;
    if (!plugin || plugin->isEmpty()) {
        setError(localized("プラグインが見つかりません。アプリを入れ直してください。"));
        return;
    }
    const QString localOnly = platformWording(PlatformText::unsyncedFolderOnThisComputer);
    OpenPanelRequest request = singleFolderRequest(localized("プラグインの保存先フォルダを選ぶ"));
    request.message = localOnly;
    request.canCreateDirectories = true;
    const std::optional<QUrl> chosen = runSingleChoicePanel(*m_services.panels, request);
    if (!chosen) {
        return;
    }
    const QUrl folder = *chosen;
    const QString folderPath = QDir::cleanPath(folder.toLocalFile());
    if (!folder.isLocalFile() || !m_services.fileSystemInfo->isLocalFolder(folderPath)) {
        setError(localOnly);
        return;
    }
    try {
        LightroomExchange::ensureExchangeDirectory(QUrl::fromLocalFile(folderPath));
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    const QString name = LightroomPluginFolder::pluginFolderName();
    const QString target = folderPath + QLatin1Char('/') + name;
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        if (!folderMatchesPlugin(target, *plugin)) {
            setError(localized("同じ名前のプラグインがあります。別の保存先を選んでください。"));
            return;
        }
    } else if (const std::optional<QString> failure = copyPluginFolder(folderPath, name, *plugin)) {
        setError(*failure);
        return;
    }
    try {
        m_lightroom.pluginFolder().saveBookmark(QUrl::fromLocalFile(folderPath));
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    m_services.desktop->revealFile(target);
    setStatus(
        m_lightroom.pluginFolder().lastSavedLocationText() + QLatin1Char('\n') +
        localized(
            "Classicの「ファイル → プラグインマネージャー → 追加」で、保存したプラグインを選んでください。"));
}

}  // namespace korvane
