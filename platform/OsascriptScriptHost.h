#pragma once

#include <QString>
#include <QStringList>

#include "platform/ScriptHost.h"

namespace korvane {

// Runs scripts with `osascript -s s`. The script goes in on standard input, never on the command
// line (the selection script carries every variant id and can be megabytes, past what an
// argument vector holds) and never through a shell, since it holds ids and names that came from
// outside. What the program prints is read within fixed bounds.
class OsascriptScriptHost : public ScriptHost {
public:
    static constexpr qint64 defaultOutputLimit = 256 * 1024 * 1024;
    static constexpr qint64 errorOutputLimit = 1024 * 1024;

    // The program is replaceable so that the process handling can be exercised where the real
    // one does not exist.
    explicit OsascriptScriptHost(QString program = QStringLiteral("/usr/bin/osascript"),
                                 qint64 outputLimit = defaultOutputLimit);

    ScriptOutcome run(const QString& source) override;

private:
    QString m_program;
    qint64 m_outputLimit;
};

}  // namespace korvane
