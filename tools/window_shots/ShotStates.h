#pragma once

#include <memory>

#include <QList>
#include <QSize>
#include <QString>

#include "tools/window_shots/ShotState.h"

namespace korvane {
class MainWindow;
class RunningApplication;
}  // namespace korvane

namespace korvane::shots {

// Every state of the window, in the order the pictures are drawn.
const QList<State>& states();

// The sizes of the main view the pictures are drawn at: its smallest, and a roomier one.
const QList<QSize>& viewSizes();

// A fresh start of the application in `language` ("ja" or "en") on the store folder `root`, over
// services that reach nothing outside the program, with `state` prepared and arranged. Some
// states finish once the window is laid out: resize it, then let the events run.
std::unique_ptr<RunningApplication> startInState(const State& state, const QString& root,
                                                 const QString& language);

// Gives the main view `viewSize` below the window's menu bar.
void resizeView(MainWindow& window, QSize viewSize);

// Lets the window take the look its picture shows: a view put in place after the window is
// shown appears on one pass of the event loop and shows its scroll bars only on the next.
void settleForPicture();

}  // namespace korvane::shots
