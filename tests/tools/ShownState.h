#pragma once

#include <gtest/gtest.h>
#include <memory>

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "tools/window_shots/ShotStates.h"

namespace korvane::test {

// A state of window_shots started on `root` in `language`, its main view at `viewSize`, laid out
// as its picture would be.
inline std::unique_ptr<RunningApplication> showState(const shots::State& state, const QString& root,
                                                     const QString& language, QSize viewSize) {
    std::unique_ptr<RunningApplication> running = shots::startInState(state, root, language);
    shots::resizeView(running->window(), viewSize);
    shots::settleForPicture();
    return running;
}

// The part of `local` (in `widget`'s coordinates) the user sees, in `top`'s coordinates: cut by
// `top` and every widget in between (a scrolled area's viewport above all).
inline QRect seenPart(const QWidget& widget, const QWidget& top, const QRect& local) {
    QRect seen(widget.mapTo(&top, local.topLeft()), local.size());
    for (const QWidget* outer = widget.parentWidget(); outer != nullptr && outer != &top;
         outer = outer->parentWidget()) {
        seen &= QRect(outer->mapTo(&top, QPoint(0, 0)), outer->size());
    }
    return seen & top.rect();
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
