#include "platform/OsascriptScriptHost.h"

#include <QProcess>

#include "platform/OsascriptAnswer.h"
#include "platform/OsascriptError.h"

namespace korvane {

OsascriptScriptHost::OsascriptScriptHost(QString program, qint64 outputLimit)
    : m_program(std::move(program)), m_outputLimit(outputLimit) {}

ScriptOutcome OsascriptScriptHost::run(const QString& source) {
    QProcess process;
    process.setProgram(m_program);
    process.setArguments({QStringLiteral("-s"), QStringLiteral("s")});
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        return ScriptOutcome::notCreated();
    }
    process.write(source.toUtf8());
    process.closeWriteChannel();

    QByteArray output;
    QByteArray errorOutput;
    bool overflow = false;
    const auto collect = [&] {
        output += process.readAllStandardOutput();
        errorOutput += process.readAllStandardError();
        if (output.size() > m_outputLimit || errorOutput.size() > errorOutputLimit) {
            overflow = true;
        }
    };
    // The commands inside the script carry their own time-outs; the run as a whole has none.
    while (process.state() != QProcess::NotRunning && !overflow) {
        process.waitForReadyRead(100);
        collect();
    }
    if (overflow) {
        process.kill();
        process.waitForFinished(-1);
        return ScriptOutcome::failed(std::nullopt, std::nullopt);
    }
    collect();
    if (overflow) {
        return ScriptOutcome::failed(std::nullopt, std::nullopt);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const OsascriptError error = parseOsascriptError(errorOutput);
        return ScriptOutcome::failed(error.number, error.message);
    }
    std::optional<ScriptValue> answer = parseOsascriptAnswer(output);
    if (!answer) {
        // An answer that cannot be read is no answer: report it as a failure, never as an empty
        // success.
        return ScriptOutcome::failed(std::nullopt, std::nullopt);
    }
    return ScriptOutcome::completed(std::move(*answer));
}

}  // namespace korvane
