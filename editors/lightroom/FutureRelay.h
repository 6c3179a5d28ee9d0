#pragma once

#include <memory>
#include <utility>

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

namespace korvane::detail {

// Calls back on the calling thread's event loop once the future has finished in any way (result,
// failure or cancellation). Qt's own continuations skip cancelled futures, and the bridge must end
// its folder access on every path.
template <typename T, typename Callback>
void whenFinished(const QFuture<T>& future, Callback callback) {
    auto* watcher = new QFutureWatcher<T>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, callback = std::move(callback)]() mutable {
                         watcher->deleteLater();
                         callback(watcher->future());
                     });
    watcher->setFuture(future);
}

// Calls back on the calling thread's event loop when the future is cancelled, which may be long
// before it finishes.
template <typename T, typename Callback>
void whenCanceled(const QFuture<T>& future, Callback callback) {
    auto* watcher = new QFutureWatcher<T>();
    QObject::connect(watcher, &QFutureWatcherBase::canceled, watcher,
                     [watcher, callback = std::move(callback)]() mutable {
                         watcher->disconnect();
                         watcher->deleteLater();
                         callback();
                     });
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher] { watcher->deleteLater(); });
    watcher->setFuture(future);
}

// A future that has already failed.
template <typename T>
QFuture<T> failedFuture(std::exception_ptr failure) {
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    promise.setException(failure);
    promise.finish();
    return future;
}

// Passes a finished future's outcome on to a promise: its result, its failure, or its
// cancellation.
template <typename T>
void relayOutcome(QFuture<T> finished, QPromise<T>& promise) {
    try {
        finished.waitForFinished();
    } catch (...) {
        promise.setException(std::current_exception());
        promise.finish();
        return;
    }
    if (finished.isCanceled() || finished.resultCount() == 0) {
        promise.future().cancel();
    } else {
        promise.addResult(finished.result());
    }
    promise.finish();
}

}  // namespace korvane::detail
