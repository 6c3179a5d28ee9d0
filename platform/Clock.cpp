#include "platform/Clock.h"

namespace korvane {

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return currentTimeInWholeSeconds(); }
};

}  // namespace

std::shared_ptr<Clock> makeSystemClock() {
    return std::make_shared<SystemClock>();
}

QDateTime currentTimeInWholeSeconds() {
    return wholeSeconds(QDateTime::currentDateTimeUtc());
}

QDateTime wholeSeconds(const QDateTime& time) {
    return QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC);
}

}  // namespace korvane
