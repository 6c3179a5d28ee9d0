#pragma once

#include <array>
#include <optional>

#include <QObject>
#include <QPointer>

#include "main_window/sheets/SheetPanel.h"

namespace korvane {

class SheetCover;

// The layers of modal surfaces over the window, from the bottom: a sheet of the store's `sheet`,
// a sheet that sheet opened over itself, the plan sheet, the error alert.
enum class SheetLayer { appSheet, childSheet, planSheet, alert };

// Shows sheets as overlays inside the window, so the menu bar stays live and no event loop
// nests. Each shown layer takes the mouse over the whole window and keeps the focus; only the
// top layer answers Escape, Return and Enter. The host knows nothing of the store: whoever
// presents a panel decides what closing it means.
class SheetHost : public QObject {
    Q_OBJECT

public:
    // The layers cover `surface` and follow its size.
    explicit SheetHost(QWidget* surface);
    ~SheetHost() override;

    // Shows the panel centred in the layer; what the layer held is closed first.
    void present(SheetLayer layer, SheetPanel* panel);
    // Closes the layer's panel, and with a sheet the sheet over it. Nothing is written anywhere.
    void close(SheetLayer layer);

    SheetPanel* panel(SheetLayer layer) const;
    bool isShown(SheetLayer layer) const { return panel(layer) != nullptr; }
    std::optional<SheetLayer> topLayer() const;
    // The widget that covers the window for the layer, for tests.
    QWidget* cover(SheetLayer layer) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr size_t layerCount = 4;

    SheetCover* coverOf(SheetLayer layer) const;
    SheetCover* topCover() const;
    // Stacks the covers in layer order, dims only the lowest, and gives the keys to the top.
    void arrange();
    void keepFocusInTopLayer(QWidget* now);

    QPointer<QWidget> m_surface;
    std::array<QPointer<SheetCover>, layerCount> m_covers;
    QPointer<QWidget> m_focusBeforeSheets;
};

}  // namespace korvane
