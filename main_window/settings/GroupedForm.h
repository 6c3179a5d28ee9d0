#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"

namespace korvane {

// How the settings forms and the clients tab show their fixed and data texts.

enum class TextTone { primary, secondary, orange };

// A plain-text label in a text style and tone; `wraps` lets a long note break into lines.
QLabel* makeTextLabel(TextStyle style, TextTone tone, bool wraps, QWidget* parent);
void setTextTone(QWidget* widget, TextTone tone);

// The grouped form of a sheet or pane: a rounded panel holding rows of a label and a control.
struct GroupedForm {
    QWidget* panel;
    QFormLayout* rows;
};
GroupedForm makeGroupedForm(QWidget* parent);
// The spacing of a form's rows, the same in every form.
void styleFormRows(QFormLayout* rows);
// A row's label: one width for all, so the rows of several forms line up.
QLabel* makeFormLabel(QWidget* parent);

// A button drawn as a link: the platform's link colour, no frame, a pointing hand.
QPushButton* makeLinkButton(QWidget* parent);

}  // namespace korvane
