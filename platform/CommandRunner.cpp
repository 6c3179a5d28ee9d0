#include "platform/CommandRunner.h"

#include <QProcess>

namespace korvane {

namespace {

constexpr int runTimeoutMilliseconds = 10'000;

void prepare(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
}

CommandResult collect(QProcess& process) {
    CommandResult result;
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    return result;
}

class ProcessCommandRunner final : public CommandRunner {
public:
    CommandResult run(const QString& program, const QStringList& arguments) override {
        QProcess process;
        prepare(process, program, arguments);
        process.start(QIODevice::ReadOnly);
        if (!process.waitForStarted(runTimeoutMilliseconds)) {
            return {};
        }
        if (!process.waitForFinished(runTimeoutMilliseconds)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return collect(process);
    }

    void start(const QString& program, const QStringList& arguments,
               std::function<void(CommandResult)> done) override {
        auto* process = new QProcess;
        prepare(*process, program, arguments);
        auto call = std::make_shared<std::function<void(CommandResult)>>(std::move(done));
        // Queued, because a program that cannot be found is reported while start() still runs.
        const auto finish = [process, call](CommandResult result) {
            if (!*call) {
                return;
            }
            auto pending = std::exchange(*call, nullptr);
            QMetaObject::invokeMethod(
                process,
                [process, pending = std::move(pending), result = std::move(result)] {
                    process->deleteLater();
                    pending(result);
                },
                Qt::QueuedConnection);
        };
        // A program that cannot start reports only the error; one that crashes reports both.
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [finish](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 finish({});
                             }
                         });
        QObject::connect(
            process, &QProcess::finished, process,
            [process, finish](int, QProcess::ExitStatus) { finish(collect(*process)); });
        process->start(QIODevice::ReadOnly);
    }
};

}  // namespace

std::shared_ptr<CommandRunner> makeProcessCommandRunner() {
    return std::make_shared<ProcessCommandRunner>();
}

}  // namespace korvane
