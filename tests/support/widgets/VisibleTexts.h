#pragma once

#include <QStringList>
#include <QWidget>

namespace korvane::test {

// Every text a user can see or hover in the shown part of a widget tree: labels, button texts,
// group titles, combo entries, tooltips, placeholders, the texts of menus and actions, read-only
// text views, message boxes and window titles. Hidden widgets and their children are passed
// over.
QStringList visibleTexts(const QWidget& root);

// True when one of the texts is exactly `text`.
bool showsText(const QWidget& root, const QString& text);

}  // namespace korvane::test
