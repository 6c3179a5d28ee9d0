#pragma once

#include "main_window/sheets/WindowServices.h"
#include "workspace/WorkspaceServices.h"

namespace korvane {

// The real services of the application. The window gets the very objects the store got, so
// the panels, the clipboard and the desktop are each one object for the whole run.
struct ApplicationServices {
    WorkspaceServices workspace;
    WindowServices window;
};

ApplicationServices makeSystemServices();

}  // namespace korvane
