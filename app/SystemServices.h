#pragma once

#include "main_window/sheets/WindowServices.h"
#include "workspace/WorkspaceServices.h"

namespace korvane {

class QuitStops;

// The real services of the application. The window gets the very objects the store got, so
// the panels, the clipboard and the desktop are each one object for the whole run.
struct ApplicationServices {
    WorkspaceServices workspace;
    WindowServices window;
};

// What they start that must end when the application quits is added to `quitStops`: the
// import's readers stop once it asks.
ApplicationServices makeSystemServices(QuitStops& quitStops);

}  // namespace korvane
