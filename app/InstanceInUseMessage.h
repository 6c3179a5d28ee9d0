#pragma once

namespace korvane {

class QuitOnSignals;

// Tells a start that could not reach the running application on its store folder why it stops:
// on standard error, and in a message box where a screen shows one, which closes when the user
// does or when `quitOnSignals` asks the program to end. Gives the exit status, 1.
int reportInstanceInUse(QuitOnSignals& quitOnSignals);

}  // namespace korvane
