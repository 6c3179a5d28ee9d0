#include "tests/support/IsolatedFolders.h"

#include <cstdlib>

#include <QDir>

#include "platform/Preferences.h"

namespace korvane::test {

void setTestFolder(const QString& folder);

IsolatedFolders::IsolatedFolders()
    : m_baseTemp(qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR")) {}

void IsolatedFolders::OnTestStart(const ::testing::TestInfo&) {
    m_folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvane-test-XXXXXX"));
    const QString root = m_folder->path();
    for (const char* name : {"home", "tmp", "config", "data"}) {
        QDir(root).mkpath(QString::fromLatin1(name));
    }
    setenv("HOME", qPrintable(root + QStringLiteral("/home")), 1);
    setenv("TMPDIR", qPrintable(root + QStringLiteral("/tmp")), 1);
    setenv("XDG_CONFIG_HOME", qPrintable(root + QStringLiteral("/config")), 1);
    setenv("XDG_DATA_HOME", qPrintable(root + QStringLiteral("/data")), 1);
    setTestFolder(root + QStringLiteral("/work"));
    QDir(root).mkpath(QStringLiteral("work"));
    setStandardPreferences(makeMemoryPreferences());
}

void IsolatedFolders::OnTestEnd(const ::testing::TestInfo&) {
    setStandardPreferences(nullptr);
    setTestFolder({});
    setenv("TMPDIR", m_baseTemp.constData(), 1);
    m_folder.reset();
}

}  // namespace korvane::test
