#pragma once

#include <QColor>
#include <QPalette>
#include <QStyle>

class QStyleOptionViewItem;
class QWidget;

namespace korvane {

// The tones a text is drawn in, by meaning. The one table of their colours is `toneColor`: every
// label, button and painted row takes its text colour from it, so a disabled text always reads
// as disabled and a selected row's colours never stay on a row that is no longer selected.
enum class TextTone { primary, secondary, tertiary, orange, red };

// What a text is drawn over: the window or an unselected row, or a selected row's fill.
enum class TextGround { plain, selection };

// The colour of a text in `tone` in one colour group, read from the palette's own roles
// (WindowText, HighlightedText) of that group. `palette` is the one the text is drawn over, never
// one a tone was already written into, or a tone would be taken for the primary colour.
QColor toneColor(TextTone tone, const QPalette& palette, QPalette::ColorGroup group,
                 TextGround ground = TextGround::plain);

// The colour group a widget or a row draws in now: disabled, or its window inactive or active.
QPalette::ColorGroup colorGroupOf(const QWidget& widget);
QPalette::ColorGroup colorGroupOf(QStyle::State state);

// Gives a label or button (and what it holds) the tone in every colour group, over the palette it
// inherits. The tone is written again whenever that palette or the widget's parent changes, so
// calling this again with another tone or ground simply replaces it.
void setTextTone(QWidget* widget, TextTone tone, TextGround ground = TextGround::plain);

// A row drawn by the style takes its text in `tone`: the option's Text and HighlightedText, for
// every colour group, from the view's palette.
void applyTone(QStyleOptionViewItem& option, TextTone tone);

}  // namespace korvane
