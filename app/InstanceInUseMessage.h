#pragma once

namespace korvane {

// Tells a start that could not reach the running application on its store folder why it stops:
// on standard error, and in a message box where a screen shows one. Gives the exit status, 1.
int reportInstanceInUse();

}  // namespace korvane
