#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "import/reader/ReaderChannel.h"
#include "import/reader/ReaderProtocol.h"

class QProcess;

namespace korvane::reader {

// One running reader process, joined to the parent by a local socket that is its standard input
// and output. Its standard error goes nowhere, its environment holds only the library, plug-in
// and recognition-model paths and its single-thread settings, it runs single-threaded, and it
// dies with the thread that started it, so it must be started and ended on one thread.
class ReaderProcess {
public:
    // An import reader recognises text; a preview reader only measures and renders PDF pages,
    // loads no recognition, and answers pixels in sealed memory files.
    enum class Role { import, preview };

    // Starts the reader at the absolute path `program`. Throws SystemError when it cannot start.
    explicit ReaderProcess(const QString& program, Role role = Role::import);
    // Kills the process if it still runs, and waits for it.
    ~ReaderProcess();
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;

    // Sends a job with the descriptor of its file's bytes; false when the process is gone.
    bool send(const Job& job, int fileDescriptor);
    int socket() const { return m_socket; }
    FrameBuffer& answers() { return m_answers; }
    // User and system time the process has used so far, in seconds; 0 when it cannot be read.
    double processorSeconds() const;
    qint64 processId() const;
    // Once the process has ended, within `milliseconds`: the signal that ended it; none when it
    // exited by itself or still runs.
    std::optional<int> endingSignal(int milliseconds);

private:
    std::unique_ptr<QProcess> m_process;
    int m_socket = -1;
    FrameBuffer m_answers;
};

}  // namespace korvane::reader
