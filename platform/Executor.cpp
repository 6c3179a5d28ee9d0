#include "platform/Executor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace korvane {

namespace {

void queueOnApplicationThread(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

class ThreadPoolExecutor final : public Executor {
public:
    void runInBackground(std::function<std::function<void()>()> work) override {
        (void)QtConcurrent::run(QThreadPool::globalInstance(),
                                [work = std::move(work)] { queueOnApplicationThread(work()); });
    }
    void post(std::function<void()> call) override { queueOnApplicationThread(std::move(call)); }
};

}  // namespace

std::shared_ptr<Executor> makeThreadPoolExecutor() {
    return std::make_shared<ThreadPoolExecutor>();
}

}  // namespace korvane
