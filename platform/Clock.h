#pragma once

#include <memory>

#include <QDateTime>

namespace korvane {

// The current time in whole seconds (UTC), as stored dates keep it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

std::shared_ptr<Clock> makeSystemClock();

// Drops the milliseconds of a time, so a stamp equals its stored and re-read form.
QDateTime wholeSeconds(const QDateTime& time);

// The current UTC time in whole seconds, for records stamped where no clock is handed in.
QDateTime currentTimeInWholeSeconds();

}  // namespace korvane
