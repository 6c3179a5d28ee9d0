#pragma once

#include <QColor>
#include <QPalette>

namespace korvane {

// The colours the views ask for by meaning. Each follows the palette's appearance, light or
// dark, so one table decides how the window looks.
enum class ColorRole {
    primaryText,          // the foreground of the appearance; also the tint of the window
    secondaryText,        // captions and hints
    windowBackground,     // behind the whole window
    controlBackground,    // behind the status bar and disabled primary buttons
    separator,            // dividers and panel borders
    disabledControlText,  // the label of a disabled primary button
    dimming,              // the blocker behind a sheet
    intakeTint,           // the light fill of the dashed drop panel
    orange,               // cautions and refusals
    red                   // the update link
};

// Qt 6.4 has no colour-scheme hint: a palette is dark when its window is darker than its text.
bool isDarkPalette(const QPalette& palette);

// How much of the foreground a secondary text keeps on the window, so that it still reads at 3:1
// against the window and the lists behind it.
qreal secondaryTextAlpha(bool dark);

QColor kitColor(ColorRole role, const QPalette& palette);

// The palette with the window's tint, the primary text colour, where controls would otherwise
// use the system's accent colour.
QPalette tintedPalette(const QPalette& palette);

}  // namespace korvane
