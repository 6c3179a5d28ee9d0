#pragma once

#include <QLabel>
#include <QString>

namespace korvane {

// Data shown in a tooltip is never read as markup: Qt takes a tooltip that looks like HTML as
// rich text, so a title holding "<b>" would be drawn bold.
QString plainToolTip(const QString& text);

// A label that shows its text literally, in one of the kit's text styles.
QLabel* makePlainLabel(const char* objectName, QWidget* parent);

}  // namespace korvane
