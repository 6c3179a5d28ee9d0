#include <cstdlib>
#include <memory>

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Preferences.h"

namespace korvane::test {
void setTestFolder(const QString& folder);
}

namespace {

// Gives every test its own home, temporary, config and data folders and its own user defaults,
// so no test sees what another left behind and none touches the developer's real settings.
class IsolatedFolders : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvane-test-XXXXXX"));
        const QString root = m_folder->path();
        for (const char* name : {"home", "tmp", "config", "data"}) {
            QDir(root).mkpath(QString::fromLatin1(name));
        }
        setenv("HOME", qPrintable(root + QStringLiteral("/home")), 1);
        setenv("TMPDIR", qPrintable(root + QStringLiteral("/tmp")), 1);
        setenv("XDG_CONFIG_HOME", qPrintable(root + QStringLiteral("/config")), 1);
        setenv("XDG_DATA_HOME", qPrintable(root + QStringLiteral("/data")), 1);
        korvane::test::setTestFolder(root + QStringLiteral("/work"));
        QDir(root).mkpath(QStringLiteral("work"));
        korvane::setStandardPreferences(korvane::makeMemoryPreferences());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        korvane::setStandardPreferences(nullptr);
        korvane::test::setTestFolder({});
        setenv("TMPDIR", m_baseTemp.constData(), 1);
        m_folder.reset();
    }

public:
    IsolatedFolders() : m_baseTemp(qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR")) {}

private:
    QByteArray m_baseTemp;
    std::unique_ptr<QTemporaryDir> m_folder;
};

}  // namespace

int main(int argc, char** argv) {
    // Test discovery runs the executable at build time, outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new IsolatedFolders);
    return RUN_ALL_TESTS();
}
