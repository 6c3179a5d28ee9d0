#pragma once

#include <functional>

#include "app/SystemServices.h"

namespace korvane {

class QuitStops;
class RunningApplication;

// The run of the windowed application once its application object exists: the instance lock
// and socket of the default store folder, the store and the window, the event loop, and at its
// end the quit's stops before anything is torn down. `makeServices` registers what it starts
// that a quit must end; `started` runs once the window is shown. Gives the exit status.
int runApplication(const std::function<ApplicationServices(QuitStops&)>& makeServices,
                   const std::function<void(RunningApplication&)>& started = {});

}  // namespace korvane
