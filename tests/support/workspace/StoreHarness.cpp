#include "tests/support/workspace/StoreHarness.h"

#include <gtest/gtest.h>
#include <QFile>

#include "editors/lightroom/LightroomPluginFolder.h"
#include "files/FolderListing.h"
#include "platform/PluginSource.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"
#include "tests/support/TestFolders.h"

namespace korvane::test {

StoreHarness::StoreHarness()
    : scanFolder(&ImportService::scanFolder),
      importItems([](const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames) {
          return ImportService::importItems(items, rule, jpegFilesAsNames);
      }),
      lightroomPlugin(QUrl::fromLocalFile(lightroomFolder())) {
    // The store's texts are checked as written, in Japanese.
    standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                    QStringLiteral("ja"));
}

StoreHarness::~StoreHarness() {
    finish();
}

void StoreHarness::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    EXPECT_EQ(panels->pendingCount(), 0u) << "an expected panel was never opened";
}

WorkspaceServices StoreHarness::services() const {
    WorkspaceServices services;
    services.preferences = preferences;
    services.panels = panels;
    services.pasteboard = pasteboard;
    services.desktop = desktop;
    services.fileSystemInfo = fileSystemInfo;
    services.clock = clock;
    services.executor = executor;
    services.pluginSource = makeFolderPluginSource(testPath("plugin-source"));
    services.scanFolder = scanFolder;
    services.importItems = importItems;
    services.captureOneHost = captureOne;
    services.applicationLocator = captureOne->locator();
    return services;
}

WorkspaceStore& StoreHarness::makeStore(const std::optional<QString>& root) {
    m_store.reset();
    m_store = std::make_unique<WorkspaceStore>(root, services());
    return *m_store;
}

QString StoreHarness::lightroomFolder() {
    return testPath(QStringLiteral("lightroom"));
}

void StoreHarness::startLightroom() {
    const QString identifier = LightroomBridge::applicationIdentifier();
    captureOne->locator()->running.insert(identifier);
    captureOne->locator()->installed.insert(
        identifier,
        {QStringLiteral("/Applications/Lightroom Classic.app"), QStringLiteral("13.1")});
    lightroomPlugin.attach(*captureOne->locator());
    if (!QFile::exists(lightroomFolder() + QStringLiteral("/Korvane-2.0.lrplugin/Info.lua"))) {
        writeTestFile(QStringLiteral("lightroom/Korvane-2.0.lrplugin/Info.lua"), "return {}");
    }
    standardPreferences()->setValue(LightroomPluginFolder::bookmarkKey(),
                                    lightroomFolder().toUtf8());
}

QString StoreHarness::storeRoot() {
    return testPath(QStringLiteral("store"));
}

Database StoreHarness::readDatabase(const QString& root) {
    QFile file(root + QStringLiteral("/lists.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "lists.json cannot be read";
        return {};
    }
    return Database::fromJson(json::decodeDocument(file.readAll()));
}

}  // namespace korvane::test
