#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QStandardPaths>

#include "tests/support/IsolatedFolders.h"

int main(int argc, char** argv) {
    // Test discovery runs the executable at build time, outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new korvane::test::IsolatedFolders);
    return RUN_ALL_TESTS();
}
