#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "import/reader/ReaderSettings.h"
#include "tests/support/ChildProcesses.h"

// What the tests of the reader processes share: their settings and the script of the reader
// double.
namespace korvane::test {

// Readers at `reader`, two side by side (tests run side by side on CI), each job's deadlines
// 3 s.
ImportService::ReaderSettings settings(const QString& reader);

// The double, started by a path beside the script it reads: a walled reader gets no
// environment a test could name the script by.
QString scriptedReader();
// What the double reads for each "item:page", or its "fake" reader.
void script(const QJsonObject& pages);
QJsonObject page(const QStringList& lines, int delay = 0, const QString& failure = {});

// The message for a file whose reader died, passed a limit or answered garbage.
QString unreadable(const QString& name);

}  // namespace korvane::test
