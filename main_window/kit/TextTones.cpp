#include "main_window/kit/TextTones.h"

#include <array>

#include <QApplication>
#include <QEvent>
#include <QStyleOptionViewItem>
#include <QWidget>

#include "main_window/kit/KitColors.h"

namespace korvane {

namespace {

constexpr std::array colorGroups{QPalette::Active, QPalette::Inactive, QPalette::Disabled};
// Labels draw in WindowText, buttons in ButtonText, and a label inside a list in Text.
constexpr std::array textRoles{QPalette::WindowText, QPalette::ButtonText, QPalette::Text};

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// How much of the foreground a quieter tone keeps. Each still reads at 3:1 against the window and
// the lists behind it, light or dark; on a selection the texts stay close to the selection's own.
qreal alphaOf(TextTone tone, bool dark, TextGround ground) {
    const bool selected = ground == TextGround::selection;
    switch (tone) {
        case TextTone::secondary:
            return selected ? 0.8 : secondaryTextAlpha(dark);
        case TextTone::tertiary:
            return selected ? 0.7 : 0.45;
        default:
            return 1.0;
    }
}

// Found by name: a class without a meta-object of its own cannot be looked up by type.
const QString keeperName = QStringLiteral("korvaneToneKeeper");

// Keeps a widget's tone when what it inherits changes: a new parent, or a new palette from above.
class ToneKeeper final : public QObject {
public:
    explicit ToneKeeper(QWidget* widget) : QObject(widget), m_widget(widget) {
        setObjectName(keeperName);
        widget->installEventFilter(this);
    }

    static ToneKeeper* of(const QWidget* widget) {
        return static_cast<ToneKeeper*>(
            widget->findChild<QObject*>(keeperName, Qt::FindDirectChildrenOnly));
    }

    void keep(TextTone tone, TextGround ground) {
        m_tone = tone;
        m_ground = ground;
        write();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget &&
            (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)) {
            write();
        }
        return false;
    }

private:
    // The palette the widget would draw its texts from without any tone: a tone written into an
    // ancestor is passed over, so a primary label inside a secondary row is still primary.
    QPalette untonedPalette() const {
        const QWidget* base = m_widget->parentWidget();
        for (const QWidget* above = base; above != nullptr; above = above->parentWidget()) {
            if (of(above) != nullptr) {
                base = above->parentWidget();
            }
        }
        return base != nullptr ? base->palette() : QApplication::palette(m_widget);
    }

    void write() {
        const QPalette untoned = untonedPalette();
        QPalette toned = m_widget->palette();
        bool changed = false;
        for (QPalette::ColorGroup group : colorGroups) {
            const QColor color = toneColor(m_tone, untoned, group, m_ground);
            for (QPalette::ColorRole role : textRoles) {
                if (toned.color(group, role) != color || !toned.isBrushSet(group, role)) {
                    toned.setColor(group, role, color);
                    changed = true;
                }
            }
        }
        // Writing the palette sends another change; with nothing new to write it ends here.
        if (changed) {
            m_widget->setPalette(toned);
        }
    }

    QWidget* m_widget;
    TextTone m_tone = TextTone::primary;
    TextGround m_ground = TextGround::plain;
};

}  // namespace

QColor toneColor(TextTone tone, const QPalette& palette, QPalette::ColorGroup group,
                 TextGround ground) {
    const bool selected = ground == TextGround::selection;
    const QColor foreground =
        palette.color(group, selected ? QPalette::HighlightedText : QPalette::WindowText);
    // A disabled text is the palette's disabled text, whatever its tone: it must read as off.
    if (group == QPalette::Disabled || selected) {
        return withAlpha(foreground, group == QPalette::Disabled
                                         ? 1.0
                                         : alphaOf(tone, isDarkPalette(palette), ground));
    }
    switch (tone) {
        case TextTone::orange:
            return kitColor(ColorRole::orange, palette);
        case TextTone::red:
            return kitColor(ColorRole::red, palette);
        default:
            return withAlpha(foreground, alphaOf(tone, isDarkPalette(palette), ground));
    }
}

QPalette::ColorGroup colorGroupOf(const QWidget& widget) {
    if (!widget.isEnabled()) {
        return QPalette::Disabled;
    }
    return widget.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

QPalette::ColorGroup colorGroupOf(QStyle::State state) {
    if (!state.testFlag(QStyle::State_Enabled)) {
        return QPalette::Disabled;
    }
    return state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

void setTextTone(QWidget* widget, TextTone tone, TextGround ground) {
    ToneKeeper* keeper = ToneKeeper::of(widget);
    if (keeper == nullptr) {
        keeper = new ToneKeeper(widget);
    }
    keeper->keep(tone, ground);
}

void applyTone(QStyleOptionViewItem& option, TextTone tone) {
    const QPalette view = option.widget != nullptr ? option.widget->palette() : option.palette;
    for (QPalette::ColorGroup group : colorGroups) {
        option.palette.setColor(group, QPalette::Text,
                                toneColor(tone, view, group, TextGround::plain));
        option.palette.setColor(group, QPalette::HighlightedText,
                                toneColor(tone, view, group, TextGround::selection));
    }
}

}  // namespace korvane
