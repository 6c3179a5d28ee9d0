#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "import/recognition/Cancellation.h"

namespace korvane {

// What a quit must end before the process can: work that waits on reader processes holds the
// thread pool, which the application object waits for at exit, so the process would linger
// unseen with its readers still working. Closing the window, the quit command and SIGTERM or SIGINT
// all end the event loop, so the stops run when it ends.
class QuitStops final : public QObject {
    Q_OBJECT

public:
    explicit QuitStops(QObject* parent = nullptr);

    // A call that ends something still running, such as a reader kept open. Runs on the main
    // thread, once, in the order added.
    void add(std::function<void()> stop);

    // For work off the main thread to ask, from any thread: true once the application quits.
    CancellationCheck quitRequested() const;

    // Marks the quit and runs every stop once; the end of the event loop calls it.
    void stopAll();

private:
    std::shared_ptr<std::atomic<bool>> m_quitting = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::function<void()>> m_stops;
};

}  // namespace korvane
