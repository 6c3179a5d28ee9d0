#pragma once

#include <memory>

#include <QList>
#include <QUrl>
#include <QWidget>

#include "import/reader/PreviewService.h"
#include "main_window/MainView.h"
#include "main_window/sheets/WindowServices.h"
#include "records/LanguageStore.h"
#include "tests/support/services/MemoryInformationSource.h"
#include "tests/support/workspace/StoreHarness.h"

namespace korvane::test {

// Real widgets over a store with scripted services. The window gets the same panels, clipboard
// and desktop the store got, so what a click opens is read from one place.
class WindowHarness {
public:
    WindowHarness();
    ~WindowHarness();

    StoreHarness stores;
    // Over the standard user defaults, which the interface language is read from.
    LanguageStore language{standardPreferences()};
    std::shared_ptr<MemoryInformationSource> information =
        std::make_shared<MemoryInformationSource>();
    // The build's own preview reader, with deadlines short enough for a test.
    std::shared_ptr<reader::PreviewService> previews;

    WorkspaceStore& store() { return stores.store(); }
    WindowServices windowServices() const;

    // A store on the test folder and a main view over it, shown as its own window at `size`,
    // exposed and active.
    MainView& showMainView(QSize size = MainView::minimumViewSize);
    MainView& mainView() { return *m_mainView; }

    // Shows a window and waits until it is exposed and then active, so its keys work.
    static bool showActive(QWidget& window);

    // "lists.json" of the test's store folder before the store is made: a database, or bytes
    // that cannot be read, so the store starts with its storage failed.
    static void storeDatabase(const Database& database);
    static void spoilStoredDatabase();
    // Starts an import that waits in the manual executor, so the store stays busy until
    // `finishLongActions`.
    void startLongAction();
    void finishLongActions();

    // A key pressed where the focus is (or on the active window), as the user types it:
    // shortcuts first.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The shown widget or action of that object name below `root`; null when there is none.
    template <typename T>
    static T* find(const QObject& root, const QString& name) {
        return root.findChild<T*>(name);
    }
    template <typename T>
    T* find(const QString& name) const {
        return find<T>(*m_window, name);
    }

    // The addresses the window and the store asked the desktop to open, in order.
    const QList<QUrl>& openedUrls() const { return stores.desktop->openedUrls(); }

    // Lets the deferred deletions and queued calls of the window run.
    static void settle();

private:
    std::unique_ptr<QWidget> m_window;
    MainView* m_mainView = nullptr;
};

}  // namespace korvane::test
