#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "app/QuitStops.h"

namespace korvane {
namespace {

// Whatever ends the event loop (the window closed, the quit command, a signal) runs the stops;
// the work off the main thread already sees the quit when they kill what it waits on.
TEST(QuitStops, TheEndOfTheEventLoopRunsEveryStopOnceInOrderAfterTellingTheWork) {
    QuitStops stops;
    const CancellationCheck quitRequested = stops.quitRequested();
    QList<std::pair<int, bool>> ran;
    stops.add([&] { ran.append({1, quitRequested()}); });
    stops.add([&] { ran.append({2, quitRequested()}); });
    EXPECT_FALSE(quitRequested());

    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    stops.stopAll();
    EXPECT_EQ(ran, (QList<std::pair<int, bool>>{{1, true}, {2, true}}));
    EXPECT_TRUE(quitRequested());
}

}  // namespace
}  // namespace korvane
