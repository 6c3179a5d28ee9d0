#pragma once

#include <exception>
#include <functional>

namespace korvane {

// The task that runs an import was cancelled. It carries no message of its own: the caller that
// cancelled knows why.
class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The task was cancelled."; }
};

// Asked at the points where a long import may stop; empty means the task is never cancelled.
using CancellationCheck = std::function<bool()>;

inline void throwIfCancelled(const CancellationCheck& isCancelled) {
    if (isCancelled && isCancelled()) {
        throw TaskCancelled();
    }
}

}  // namespace korvane
