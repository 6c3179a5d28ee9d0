#include "main_window/kit/KitIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include "resources/Resources.h"

namespace korvane {

namespace {

// Draws the black SVG and then paints its shape in the wanted colour, so one file serves every
// appearance and every state.
QPixmap tintedPixmap(Symbol symbol, const QSize& size, const QColor& color) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (size.isEmpty()) {
        return pixmap;
    }
    QSvgRenderer renderer(symbolResourcePath(symbol));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(size.width(), size.height());
    const QRectF square((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
    renderer.render(&painter, square);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(Symbol symbol, QColor color) : m_symbol(symbol), m_color(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QColor color = m_color;
        if (mode == QIcon::Disabled) {
            color.setAlphaF(color.alphaF() * 0.35);
        }
        return tintedPixmap(m_symbol, size, color);
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(m_symbol, m_color); }

private:
    Symbol m_symbol;
    QColor m_color;
};

}  // namespace

const QList<Symbol>& allSymbols() {
    static const QList<Symbol> all{Symbol::checklist,
                                   Symbol::checkmarkRectangleStack,
                                   Symbol::clockArrowCirclepath,
                                   Symbol::docOnClipboard,
                                   Symbol::docOnDoc,
                                   Symbol::docRichtext,
                                   Symbol::docViewfinder,
                                   Symbol::ellipsisCircle,
                                   Symbol::exclamationmarkCircle,
                                   Symbol::exclamationmarkTriangle,
                                   Symbol::folder,
                                   Symbol::gearshape,
                                   Symbol::lockShield,
                                   Symbol::magnifyingglass,
                                   Symbol::pencil,
                                   Symbol::plus,
                                   Symbol::trayAndArrowDown};
    return all;
}

QString symbolName(Symbol symbol) {
    switch (symbol) {
        case Symbol::checklist:
            return QStringLiteral("checklist");
        case Symbol::checkmarkRectangleStack:
            return QStringLiteral("checkmark.rectangle.stack");
        case Symbol::clockArrowCirclepath:
            return QStringLiteral("clock.arrow.circlepath");
        case Symbol::docOnClipboard:
            return QStringLiteral("doc.on.clipboard");
        case Symbol::docOnDoc:
            return QStringLiteral("doc.on.doc");
        case Symbol::docRichtext:
            return QStringLiteral("doc.richtext");
        case Symbol::docViewfinder:
            return QStringLiteral("doc.viewfinder");
        case Symbol::ellipsisCircle:
            return QStringLiteral("ellipsis.circle");
        case Symbol::exclamationmarkCircle:
            return QStringLiteral("exclamationmark.circle");
        case Symbol::exclamationmarkTriangle:
            return QStringLiteral("exclamationmark.triangle");
        case Symbol::folder:
            return QStringLiteral("folder");
        case Symbol::gearshape:
            return QStringLiteral("gearshape");
        case Symbol::lockShield:
            return QStringLiteral("lock.shield");
        case Symbol::magnifyingglass:
            return QStringLiteral("magnifyingglass");
        case Symbol::pencil:
            return QStringLiteral("pencil");
        case Symbol::plus:
            return QStringLiteral("plus");
        case Symbol::trayAndArrowDown:
            return QStringLiteral("tray.and.arrow.down");
    }
    return {};
}

QString symbolResourcePath(Symbol symbol) {
    return resourcePath(QStringLiteral("icons/") + symbolName(symbol) + QStringLiteral(".svg"));
}

QIcon kitIcon(Symbol symbol, const QColor& color) {
    return QIcon(new SymbolIconEngine(symbol, color));
}

QPixmap kitPixmap(Symbol symbol, int pixelSize, const QColor& color) {
    return tintedPixmap(symbol, QSize(pixelSize, pixelSize), color);
}

}  // namespace korvane
