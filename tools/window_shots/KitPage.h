#pragma once

#include <QWidget>

namespace korvane::shots {

// The shared controls side by side: the primary button normal, pressed and disabled, the
// segmented control, panels, the empty state, the eliding label and every symbol.
QWidget* makeKitPage();

}  // namespace korvane::shots
