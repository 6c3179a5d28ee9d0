#pragma once

#include <deque>
#include <functional>

#include <QDateTime>

#include "app/SystemServices.h"
#include "platform/Clock.h"
#include "platform/Executor.h"

namespace korvane::shots {

// A clock that always shows the same moment, so the pictures do not change from run to run.
class FixedClock final : public Clock {
public:
    QDateTime now() const override;
};

// Keeps every job waiting, so a long action stays busy while its picture is taken.
class HeldExecutor final : public Executor {
public:
    void runInBackground(std::function<std::function<void()>()> work) override;
    void post(std::function<void()> call) override;

private:
    std::deque<std::function<std::function<void()>()>> m_jobs;
    std::deque<std::function<void()>> m_posts;
};

// Services that answer at once and reach nothing outside the program: panels are cancelled,
// the clipboard is memory, the desktop opens nothing, no photo editor is installed and no
// release list is known.
ApplicationServices makeShotServices();

}  // namespace korvane::shots
