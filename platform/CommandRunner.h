#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane {

struct CommandResult {
    // False when the program could not be started or did not end in time.
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;

    bool succeeded() const { return finished && exitCode == 0; }
};

// Runs a program with an argument vector, never through a shell, with nothing on its input.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Waits for the program, for at most a few seconds.
    virtual CommandResult run(const QString& program, const QStringList& arguments) = 0;
    // Starts the program and calls `done` once, from the calling thread's event loop, when it ends.
    virtual void start(const QString& program, const QStringList& arguments,
                       std::function<void(CommandResult)> done) = 0;
};

std::shared_ptr<CommandRunner> makeProcessCommandRunner();

}  // namespace korvane
