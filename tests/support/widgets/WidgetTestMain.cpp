#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QStandardPaths>
#include <QStyleFactory>

#include "tests/support/IsolatedFolders.h"

int main(int argc, char** argv) {
    // Test discovery runs the executable at build time, outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    // One style and one font whatever the machine has, so sizes do not depend on the desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new korvane::test::IsolatedFolders);
    return RUN_ALL_TESTS();
}
