#pragma once

#include <QLabel>
#include <QPushButton>

#include "main_window/kit/KitFonts.h"
#include "main_window/kit/TextTones.h"

namespace korvane {

// The small pieces every sheet is made of, so each sheet states only what it shows.

// A label of plain text (data never turns into markup) in a text style.
QLabel* plainLabel(const char* objectName, TextStyle style, QWidget* parent);
// A sheet's heading: plain text in the title-2 style, bold.
QLabel* sheetHeading(const char* objectName, QWidget* parent);
// A push button whose texts are set later by the sheet's retranslation.
QPushButton* sheetButton(const char* objectName, QWidget* parent);
// Puts the widgets first in their window's focus order, in this order, passing over nulls, so a
// sheet opens on its first field.
void focusInOrder(std::initializer_list<QWidget*> widgets);

}  // namespace korvane
