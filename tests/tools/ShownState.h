#pragma once

#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QSize>
#include <QString>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "tools/window_shots/ShotStates.h"

namespace korvane::test {

// A state of window_shots started on `root` in `language`, its main view at `viewSize`, laid out
// as its picture would be: after the passes of the event loop that a view put in place late and
// its scroll bars need.
inline std::unique_ptr<RunningApplication> showState(const shots::State& state, const QString& root,
                                                     const QString& language, QSize viewSize) {
    std::unique_ptr<RunningApplication> running = shots::startInState(state, root, language);
    shots::resizeView(running->window(), viewSize);
    QApplication::processEvents();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return running;
}

// The state of that name; fails the test when window_shots has none.
inline const shots::State* shotState(const char* name) {
    for (const shots::State& state : shots::states()) {
        if (qstrcmp(state.name, name) == 0) {
            return &state;
        }
    }
    ADD_FAILURE() << "window_shots has no state " << name;
    return nullptr;
}

}  // namespace korvane::test
