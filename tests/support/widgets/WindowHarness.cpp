#include "tests/support/widgets/WindowHarness.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QJsonDocument>
#include <QTest>

#include "tests/support/TestFolders.h"

namespace korvane::test {

ImportService::ReaderSettings testPreviewReaders() {
    ImportService::ReaderSettings settings;
    settings.readerPath = QStringLiteral(KORVANE_READER_PATH);
    settings.openDeadline = std::chrono::milliseconds(3000);
    settings.pageProcessorDeadline = std::chrono::milliseconds(3000);
    settings.pageWallDeadline = std::chrono::milliseconds(3000);
    return settings;
}

WindowHarness::WindowHarness()
    : previews(std::make_shared<reader::PreviewService>(testPreviewReaders())) {}

WindowHarness::~WindowHarness() {
    m_window.reset();
    settle();
}

WindowServices WindowHarness::windowServices() const {
    WindowServices services;
    services.panels = stores.panels;
    services.pasteboard = stores.pasteboard;
    services.desktop = stores.desktop;
    services.information = information;
    services.previews = previews;
    return services;
}

MainView& WindowHarness::showMainView(QSize size) {
    WorkspaceStore& workspace = stores.makeStore();
    auto* view = new MainView(workspace, language, windowServices());
    m_window.reset(view);
    m_mainView = view;
    view->resize(size);
    EXPECT_TRUE(showActive(*view));
    return *view;
}

bool WindowHarness::showActive(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void WindowHarness::storeDatabase(const Database& database) {
    writeTestFile(QStringLiteral("store/lists.json"),
                  QJsonDocument(database.toJson()).toJson(QJsonDocument::Compact));
}

void WindowHarness::spoilStoredDatabase() {
    writeTestFile(QStringLiteral("store/lists.json"), "{");
}

void WindowHarness::startLongAction() {
    stores.panels->expectOpenPanel(
        QList<QUrl>{QUrl::fromLocalFile(testPath(QStringLiteral("returned-jpegs")))});
    store().chooseJPEGFolder();
    EXPECT_TRUE(store().busy());
}

void WindowHarness::finishLongActions() {
    stores.executor->drain();
    EXPECT_FALSE(store().busy());
}

void WindowHarness::press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    ASSERT_NE(target, nullptr) << "no window is active";
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void WindowHarness::settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace korvane::test
