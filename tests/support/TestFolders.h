#pragma once

#include <QString>

namespace korvane::test {

// The current test's own temporary folder, made before the test starts and removed after it.
// HOME, TMPDIR, XDG_CONFIG_HOME and XDG_DATA_HOME point inside it while the test runs.
QString testFolder();

// A path inside the test folder.
QString testPath(const QString& relative);

// Writes bytes to a path inside the test folder (making its parent folders) and returns it.
QString writeTestFile(const QString& relative, const QByteArray& bytes);

}  // namespace korvane::test
