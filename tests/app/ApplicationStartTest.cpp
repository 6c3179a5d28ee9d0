#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTimer>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "main_window/MainView.h"
#include "tests/support/network/LoopbackHttpsServer.h"
#include "tests/support/services/MemoryInformationSource.h"
#include "tests/support/workspace/StoreHarness.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {
namespace {

using test::LoopbackHttpsServer;
using test::ScriptedAnswer;

// The start-up over scripted services and an information file in memory.
class ApplicationStartTest : public ::testing::Test {
protected:
    ApplicationServices services() {
        ApplicationServices services;
        services.workspace = harness.services();
        services.window = {harness.panels, harness.pasteboard, harness.desktop, information};
        return services;
    }

    test::StoreHarness harness;
    std::shared_ptr<test::MemoryInformationSource> information =
        std::make_shared<test::MemoryInformationSource>();
};

TEST_F(ApplicationStartTest, OpensTheStoreAndShowsTheWindow) {
    const std::unique_ptr<RunningApplication> running =
        startApplication(test::StoreHarness::storeRoot(), services());
    EXPECT_FALSE(running->store().storageFailed());
    EXPECT_TRUE(QFile::exists(test::StoreHarness::storeRoot() + QStringLiteral("/lists.json")));
    EXPECT_TRUE(running->window().isVisible());
}

TEST_F(ApplicationStartTest, ChecksForAnUpdateAfterTheWindowShowsAndOffersItThere) {
    LoopbackHttpsServer server;
    ASSERT_TRUE(server.isListening());
    const QJsonObject release{
        {QStringLiteral("version"), QStringLiteral("2.1.0")},
        {QStringLiteral("build"), QStringLiteral("1")},
        {QStringLiteral("released_at"), QStringLiteral("2025-12-01T09:00:00Z")},
        {QStringLiteral("file"), QStringLiteral("Korvane-2.1.0-1.zip")}};
    server.setAnswer(ScriptedAnswer::http(200, QJsonDocument(QJsonArray{release}).toJson()));
    information->values = {
        {QStringLiteral("PellumArchiveURL"), server.address(QStringLiteral("/updates")).toString()},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0.0")},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("200")},
    };
    // The application makes its own network manager: the test trusts the server's certificate
    // and goes to it without a proxy for the whole process.
    QNetworkAccessManager unused;
    server.trustIn(unused);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    const std::unique_ptr<RunningApplication> running =
        startApplication(test::StoreHarness::storeRoot(), services());
    EXPECT_TRUE(running->updateChecker().didCheckForUpdate());
    QSignalSpy published(&running->updateChecker(), &UpdateChecker::availableUpdateChanged);
    ASSERT_TRUE(published.wait(20'000));
    ASSERT_TRUE(running->window().mainView().availableUpdate());
    EXPECT_EQ(running->window().mainView().availableUpdate()->version, QStringLiteral("2.1.0"));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ApplicationStartTest, ClosingTheWindowEndsTheRunWithExitStatus0) {
    const std::unique_ptr<RunningApplication> running =
        startApplication(test::StoreHarness::storeRoot(), services());
    QTimer::singleShot(0, &running->window(), &QWidget::close);
    // A run that does not end fails here instead of hanging the suite.
    QTimer::singleShot(20'000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(running->window().isVisible());
}

}  // namespace
}  // namespace korvane
