#pragma once

#include "app/ApplicationStart.h"

namespace korvane {

// The services of the application as a user starts it: the system's panels, pasteboard,
// desktop, clock, user defaults and threads, the readers of selects and folders, and the
// information file the application carries.
ApplicationServices realApplicationServices();

}  // namespace korvane
