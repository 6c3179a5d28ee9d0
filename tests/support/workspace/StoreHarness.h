#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/Preferences.h"
#include "tests/support/capture_one/SimulatedCaptureOne.h"
#include "tests/support/lightroom/FakeLightroomPlugin.h"
#include "tests/support/services/ScriptedPanels.h"
#include "tests/support/services/ServiceDoubles.h"
#include "workspace/WorkspaceServices.h"
#include "workspace/WorkspaceStore.h"

namespace korvane::test {

// The scripted services of one store test and the store made over them. Every panel the store
// opens must have been expected; `finish` (also run by the destructor) fails the test when an
// expected panel was never opened.
class StoreHarness {
public:
    StoreHarness();
    ~StoreHarness();

    // A store over `root` (by default the test's own store folder); none: the default location.
    WorkspaceStore& makeStore(const std::optional<QString>& root);
    WorkspaceStore& makeStore() { return makeStore(storeRoot()); }
    WorkspaceStore& store() { return *m_store; }
    void dropStore() { m_store.reset(); }

    WorkspaceServices services() const;
    // The test's store folder (not made until a store is made over it).
    static QString storeRoot();
    // The stored "lists.json" of a store folder, read back.
    static Database readDatabase(const QString& root = storeRoot());

    void finish();

    // Lightroom Classic running, with the fake plug-in saved into `lightroomFolder()`.
    void startLightroom();
    static QString lightroomFolder();

    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    std::shared_ptr<MemoryPasteboard> pasteboard = std::make_shared<MemoryPasteboard>();
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
    std::shared_ptr<ScriptedFileSystemInfo> fileSystemInfo =
        std::make_shared<ScriptedFileSystemInfo>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<Preferences> preferences = makeMemoryPreferences();
    FolderScanner scanFolder;
    ImportRunner importItems;
    // Both editors are found through the simulated Capture One's locator.
    std::shared_ptr<SimulatedCaptureOne> captureOne = std::make_shared<SimulatedCaptureOne>();
    FakeLightroomPlugin lightroomPlugin;

private:
    std::unique_ptr<WorkspaceStore> m_store;
    bool m_finished = false;
};

}  // namespace korvane::test
