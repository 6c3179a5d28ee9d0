#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// Where long work runs. Background work takes its inputs by value and never touches the store;
// what it hands back is applied on the main thread.
class Executor {
public:
    virtual ~Executor() = default;
    // Runs `work` off the main thread, then the call it returns on the main thread.
    virtual void runInBackground(std::function<std::function<void()>()> work) = 0;
    // Runs `call` on the main thread once control returns to the event loop, so that what was
    // just published (a busy state, say) is drawn before `call` blocks.
    virtual void post(std::function<void()> call) = 0;
};

// QtConcurrent for the work, queued calls to the application's thread for the results.
std::shared_ptr<Executor> makeThreadPoolExecutor();

// Runs `work` in the background and hands its value, or the exception it threw, to the main
// thread. Exactly one of the two callbacks runs.
template <typename Result>
void runInBackground(Executor& executor, std::function<Result()> work,
                     std::function<void(Result)> onResult,
                     std::function<void(std::exception_ptr)> onFailure) {
    executor.runInBackground([work = std::move(work), onResult = std::move(onResult),
                              onFailure = std::move(onFailure)]() -> std::function<void()> {
        try {
            auto value = std::make_shared<Result>(work());
            return [value, onResult] { onResult(std::move(*value)); };
        } catch (...) {
            return [failure = std::current_exception(), onFailure] { onFailure(failure); };
        }
    });
}

}  // namespace korvane
