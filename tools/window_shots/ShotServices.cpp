#include "tools/window_shots/ShotServices.h"

#include <QJsonObject>

#include "import/reader/PreviewService.h"
#include "platform/ApplicationLocator.h"
#include "platform/FileSystemInfo.h"
#include "platform/Panels.h"
#include "platform/Preferences.h"

namespace korvane::shots {

namespace {

class CancelledPanels final : public Panels {
public:
    std::optional<QList<QUrl>> runOpenPanel(const OpenPanelRequest&) override {
        return std::nullopt;
    }
    std::optional<QUrl> runSavePanel(const SavePanelRequest&) override { return std::nullopt; }
    int runAlert(const AlertRequest& request) override {
        return firstButtonResponse + static_cast<int>(request.buttonTitles.size()) - 1;
    }
};

class MemoryPasteboard final : public Pasteboard {
public:
    bool writeString(const QString& text) override {
        m_text = text;
        return true;
    }
    std::optional<QString> readString() override { return m_text; }

private:
    std::optional<QString> m_text;
};

class QuietDesktop final : public Desktop {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool revealFile(const QString&) override { return true; }
};

class LocalFolders final : public FileSystemInfo {
public:
    bool isLocalFolder(const QString&) const override { return true; }
};

class EmptyInformation final : public InformationSource {
public:
    QJsonValue value(const QString&) const override { return QJsonValue(QJsonValue::Undefined); }
};

}  // namespace

QDateTime FixedClock::now() const {
    return QDateTime(QDate(2026, 3, 9), QTime(10, 30), Qt::UTC);
}

void HeldExecutor::runInBackground(std::function<std::function<void()>()> work) {
    m_jobs.push_back(std::move(work));
}

void HeldExecutor::post(std::function<void()> call) {
    m_posts.push_back(std::move(call));
}

ApplicationServices makeShotServices() {
    ApplicationServices services;
    services.window.panels = std::make_shared<CancelledPanels>();
    services.window.pasteboard = std::make_shared<MemoryPasteboard>();
    services.window.desktop = std::make_shared<QuietDesktop>();
    services.window.information = std::make_shared<EmptyInformation>();
    ImportService::ReaderSettings previewReaders;
    previewReaders.readerPath = QStringLiteral(KORVANE_READER_PATH);
    services.window.previews = std::make_shared<reader::PreviewService>(previewReaders);

    WorkspaceServices& workspace = services.workspace;
    workspace.preferences = standardPreferences();
    workspace.panels = services.window.panels;
    workspace.pasteboard = services.window.pasteboard;
    workspace.desktop = services.window.desktop;
    workspace.fileSystemInfo = std::make_shared<LocalFolders>();
    workspace.clock = std::make_shared<FixedClock>();
    workspace.executor = std::make_shared<HeldExecutor>();
    workspace.scanFolder = [](const QUrl&, const QSet<QString>&) { return QList<QUrl>(); };
    workspace.importItems = [](const QList<QUrl>&, const NamingRule&, bool) {
        return ImportResult();
    };
    workspace.applicationLocator = makeAbsentApplicationLocator();
    workspace.lightroom.locator = workspace.applicationLocator;
    workspace.lightroom.preferences = workspace.preferences;
    return services;
}

}  // namespace korvane::shots
