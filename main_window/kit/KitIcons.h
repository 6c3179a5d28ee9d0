#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

namespace korvane {

// The symbols the window shows, each drawn from the application's own SVG file.
enum class Symbol {
    checklist,
    checkmarkRectangleStack,
    clockArrowCirclepath,
    docOnClipboard,
    docOnDoc,
    docRichtext,
    docViewfinder,
    ellipsisCircle,
    exclamationmarkCircle,
    exclamationmarkTriangle,
    folder,
    gearshape,
    lockShield,
    magnifyingglass,
    pencil,
    plus,
    trayAndArrowDown
};

const QList<Symbol>& allSymbols();
// The symbol's name, which is also its file name without ".svg".
QString symbolName(Symbol symbol);
QString symbolResourcePath(Symbol symbol);

// The symbol in one colour at any size; a disabled icon is drawn fainter.
QIcon kitIcon(Symbol symbol, const QColor& color);
QPixmap kitPixmap(Symbol symbol, int pixelSize, const QColor& color);

}  // namespace korvane
