/*
 * Each panel is wrapped in a SheetCover, a child widget filling the surface, and each slot of
 * m_covers holds one layer's cover. present() fills a slot and close() empties it; both then call
 * arrange(), which derives stacking, dimming and key handling anew from the slots, the highest
 * filled one being the top layer. Focus is steered from two sides: the cover cycles Tab among its
 * panel's fields, and the host follows the application's focus changes and pulls focus that strays
 * elsewhere on the surface back into the top cover.
 */
#include "main_window/sheets/SheetHost.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QShortcut>

#include "main_window/kit/KitColors.h"

namespace korvane {

// One layer's cover: the dimmed blocker over the whole window with the panel centred on it.
class SheetCover final : public QWidget {
public:
    SheetCover(QWidget* surface, SheetPanel* panel) : QWidget(surface), m_panel(panel) {
        setObjectName(QStringLiteral("sheetCover"));
        setFocusPolicy(Qt::NoFocus);
        panel->setParent(this);
        panel->installEventFilter(this);
        for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return),
                                        QKeySequence(Qt::Key_Enter)}) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            const bool escape = key == QKeySequence(Qt::Key_Escape);
            // The buttons are looked up when the key is pressed, so a panel may set or replace
            // them after it is shown; a null one makes the key do nothing.
            connect(shortcut, &QShortcut::activated, this, [this, escape] {
                press(escape ? m_panel->cancelButton() : m_panel->defaultButton());
            });
            m_shortcuts.append(shortcut);
        }
    }

    SheetPanel* panel() const { return m_panel; }

    void setOnTop(bool onTop) {
        for (QShortcut* shortcut : m_shortcuts) {
            shortcut->setEnabled(onTop);
        }
    }

    void setDimmed(bool dimmed) {
        if (m_dimmed != dimmed) {
            m_dimmed = dimmed;
            update();
        }
    }

    void fit(const QRect& area) {
        setGeometry(area);
        if (!m_panel) {
            return;
        }
        QSize size = m_panel->sizeHint().expandedTo(m_panel->minimumSize());
        size = size.boundedTo(m_panel->maximumSize());
        if (m_panel->hasHeightForWidth()) {
            size.setHeight(qMax(m_panel->minimumHeight(), m_panel->heightForWidth(size.width())));
        }
        // Cutting to the area comes last, so the panel cannot stick out of a small window. In an
        // area of 1000 by 700, a panel of 980 by 650 lands at (10, 25).
        size = size.boundedTo(area.size());
        m_panel->setGeometry(QRect(
            QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size));
    }

    // The panel's field, or the panel itself, so the layer's keys have a focus to work from.
    void takeFocus() {
        if (!m_panel) {
            return;
        }
        // The field last focused in this layer wins, so closing an upper layer returns the user to
        // where they were. The QPointer and the ancestor check drop a field that was deleted or
        // moved out of the cover.
        if (m_lastFocus && isAncestorOf(m_lastFocus)) {
            m_lastFocus->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QList<QWidget*> chain = focusChain();
        QWidget* first = chain.isEmpty() ? m_panel.data() : chain.first();
        first->setFocus(Qt::OtherFocusReason);
    }

    void remember(QWidget* focused) { m_lastFocus = focused; }

protected:
    // A panel whose content changed size (a longer message) is centred again once its layout
    // has settled.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_panel && event->type() == QEvent::LayoutRequest) {
            QMetaObject::invokeMethod(
                this, [this] { fit(geometry()); }, Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        if (m_dimmed) {
            QPainter painter(this);
            painter.fillRect(rect(), kitColor(ColorRole::dimming, palette()));
        }
    }

    // Tab and Backtab cycle through the panel's own fields and never leave the layer.
    bool focusNextPrevChild(bool next) override {
        const QList<QWidget*> chain = focusChain();
        if (chain.isEmpty()) {
            return true;
        }
        const qsizetype at = chain.indexOf(QApplication::focusWidget());
        qsizetype target = 0;
        // The index is -1 while the panel itself holds the focus: Tab then enters at the first
        // field, Backtab at the last.
        if (at < 0) {
            target = next ? 0 : chain.size() - 1;
        } else {
            // Adding size - 1 steps back without going negative: with three fields, Backtab from
            // index 0 gives (0 + 2) % 3 = 2, and Tab from 2 gives 0.
            target = (at + (next ? 1 : chain.size() - 1)) % chain.size();
        }
        chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    static void press(QAbstractButton* button) {
        if (button != nullptr && button->isEnabled() && button->isVisible()) {
            button->click();
        }
    }

    QList<QWidget*> focusChain() const {
        QList<QWidget*> chain;
        if (!m_panel) {
            return chain;
        }
        QWidget* widget = m_panel;
        // Qt links a window's widgets in one focus ring, so the walk also passes widgets outside
        // the panel and ends when it is back at the panel. Visibility is asked relative to the
        // panel, so the answer does not depend on the cover being shown yet.
        do {
            if (widget != m_panel && m_panel->isAncestorOf(widget) &&
                widget->isVisibleTo(m_panel) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus)) {
                chain.append(widget);
            }
            widget = widget->nextInFocusChain();
        } while (widget != nullptr && widget != m_panel);
        return chain;
    }

    QPointer<SheetPanel> m_panel;
    QList<QShortcut*> m_shortcuts;
    QPointer<QWidget> m_lastFocus;
    bool m_dimmed = false;
};

SheetHost::SheetHost(QWidget* surface) : QObject(surface), m_surface(surface) {
    surface->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepFocusInTopLayer(now); });
}

SheetHost::~SheetHost() = default;

void SheetHost::present(SheetLayer layer, SheetPanel* panel) {
    close(layer);
    // The focus to restore is noted when the first layer opens; over an existing layer the focused
    // widget belongs to a sheet and would be the wrong one to return to.
    if (!topCover() && m_surface) {
        QWidget* focused = QApplication::focusWidget();
        m_focusBeforeSheets =
            focused != nullptr && m_surface->isAncestorOf(focused) ? focused : nullptr;
    }
    auto* cover = new SheetCover(m_surface, panel);
    // The slot is filled before takeFocus(), since the focus change runs keepFocusInTopLayer(),
    // which would otherwise see a lower cover as the top and take the focus back.
    m_covers.at(static_cast<size_t>(layer)) = cover;
    cover->fit(m_surface->rect());
    cover->show();
    arrange();
    cover->takeFocus();
}

void SheetHost::close(SheetLayer layer) {
    if (layer == SheetLayer::appSheet) {
        close(SheetLayer::childSheet);
    }
    QPointer<SheetCover>& held = m_covers.at(static_cast<size_t>(layer));
    if (!held) {
        return;
    }
    SheetCover* cover = held;
    // Emptied before the cover is hidden: hiding can move the focus, and topCover() must no longer
    // find this cover by then.
    held = nullptr;
    // Closing often runs inside a click of the panel's own button, so the cover leaves the
    // window now and is deleted once that click has returned.
    cover->hide();
    cover->setParent(nullptr);
    cover->deleteLater();
    arrange();
    if (SheetCover* top = topCover()) {
        top->takeFocus();
    } else if (m_focusBeforeSheets) {
        m_focusBeforeSheets->setFocus(Qt::OtherFocusReason);
    }
}

SheetPanel* SheetHost::panel(SheetLayer layer) const {
    SheetCover* cover = coverOf(layer);
    return cover != nullptr ? cover->panel() : nullptr;
}

std::optional<SheetLayer> SheetHost::topLayer() const {
    for (size_t index = layerCount; index-- > 0;) {
        if (m_covers.at(index)) {
            return static_cast<SheetLayer>(index);
        }
    }
    return std::nullopt;
}

QWidget* SheetHost::cover(SheetLayer layer) const {
    return coverOf(layer);
}

SheetCover* SheetHost::coverOf(SheetLayer layer) const {
    return m_covers.at(static_cast<size_t>(layer));
}

SheetCover* SheetHost::topCover() const {
    const std::optional<SheetLayer> top = topLayer();
    return top ? coverOf(*top) : nullptr;
}

void SheetHost::arrange() {
    bool lowest = true;
    SheetCover* top = topCover();
    for (const QPointer<SheetCover>& cover : m_covers) {
        if (!cover) {
            continue;
        }
        // Raising from the lowest slot up leaves the highest cover in front. Dimming one cover
        // alone keeps stacked sheets from darkening the window twice.
        cover->raise();
        cover->setDimmed(lowest);
        cover->setOnTop(cover == top);
        lowest = false;
    }
}

void SheetHost::keepFocusInTopLayer(QWidget* now) {
    SheetCover* top = topCover();
    // A null widget means that no widget of the application has the focus now, and one outside the
    // surface may belong to another window; both are left alone.
    if (top == nullptr || now == nullptr || !m_surface || !m_surface->isAncestorOf(now)) {
        return;
    }
    if (top->isAncestorOf(now)) {
        top->remember(now);
        return;
    }
    top->takeFocus();
}

bool SheetHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_surface && event->type() == QEvent::Resize) {
        for (const QPointer<SheetCover>& cover : m_covers) {
            if (cover) {
                cover->fit(m_surface->rect());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korvane
