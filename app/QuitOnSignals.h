#pragma once

#include <QObject>

class QSocketNotifier;

namespace korvane {

// Turns SIGTERM and SIGINT into QCoreApplication::quit(), so a terminated application leaves
// through its normal end and removes its lock file and socket. A signal handler may do almost
// nothing, so it only writes a byte into a pipe that the event loop watches.
class QuitOnSignals final : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

signals:
    // Before the quit. quit() does nothing outside QApplication::exec(), so a dialog shown
    // before it (the second start's message) ends on this instead.
    void terminationRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace korvane
