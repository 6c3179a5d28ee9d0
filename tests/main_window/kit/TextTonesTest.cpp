#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/PaintedRowDelegate.h"
#include "main_window/kit/TextTones.h"
#include "tests/support/widgets/TextContrast.h"

namespace korvane {
namespace {

// The window's own palette: the style's, with the window's tint for selections.
QPalette lightPalette() {
    return tintedPalette(QApplication::style()->standardPalette());
}

QPalette darkPalette() {
    QPalette dark(QColor(230, 230, 230), QColor(50, 50, 50));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(110, 110, 110));
    }
    return tintedPalette(dark);
}

class ExposedDelegate : public PaintedRowDelegate {
public:
    using PaintedRowDelegate::ink;
};

struct ToneCase {
    TextTone tone;
    TextGround ground;
    QRgb enabled;   // in the active and the inactive group
    QRgb disabled;  // in the disabled group
};

// Over the light window palette: black text on #efefef, the selection black with #efefef text.
constexpr QRgb disabledText = 0xffbebebe;
constexpr QRgb disabledOnSelection = 0xffffffff;
const ToneCase toneCases[] = {
    {TextTone::primary, TextGround::plain, 0xff000000, disabledText},
    {TextTone::secondary, TextGround::plain, 0x80000000, disabledText},
    {TextTone::tertiary, TextGround::plain, 0x73000000, disabledText},
    {TextTone::orange, TextGround::plain, 0xffc96a00, disabledText},
    {TextTone::red, TextGround::plain, 0xffd70015, disabledText},
    {TextTone::primary, TextGround::selection, 0xffefefef, disabledOnSelection},
    {TextTone::secondary, TextGround::selection, 0xccefefef, disabledOnSelection},
    {TextTone::tertiary, TextGround::selection, 0xb3efefef, disabledOnSelection},
    {TextTone::orange, TextGround::selection, 0xffefefef, disabledOnSelection},
    {TextTone::red, TextGround::selection, 0xffefefef, disabledOnSelection},
};

// Tone × colour group × enabled or disabled × selected or not: a label, a button and a painted
// row all draw the table's colour, and a disabled one never draws its enabled colour.
TEST(TextTones, EachToneHasOneColourPerGroupAndGround) {
    const QPalette palette = lightPalette();
    for (const ToneCase& c : toneCases) {
        SCOPED_TRACE(static_cast<int>(c.tone) * 10 + static_cast<int>(c.ground));
        ASSERT_NE(c.enabled, c.disabled);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(toneColor(c.tone, palette, group, c.ground).rgba(), c.enabled);
        }
        EXPECT_EQ(toneColor(c.tone, palette, QPalette::Disabled, c.ground).rgba(), c.disabled);

        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            const QRgb expected = enabled ? c.enabled : c.disabled;
            QWidget window;
            window.setPalette(palette);
            auto* label = new QLabel(&window);
            setTextTone(label, c.tone, c.ground);
            label->setEnabled(enabled);
            const QPalette::ColorGroup drawn = colorGroupOf(*label);
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
                EXPECT_EQ(label->palette().color(drawn, role).rgba(), expected);
            }

            QStyleOptionViewItem row;
            row.palette = palette;
            row.state = QStyle::State_Active;
            row.state.setFlag(QStyle::State_Enabled, enabled);
            row.state.setFlag(QStyle::State_Selected, c.ground == TextGround::selection);
            EXPECT_EQ(ExposedDelegate::ink(row, c.tone).rgba(), expected);
            applyTone(row, c.tone);
            const QPalette::ColorRole styleRole =
                c.ground == TextGround::selection ? QPalette::HighlightedText : QPalette::Text;
            EXPECT_EQ(row.palette.color(colorGroupOf(row.state), styleRole).rgba(), expected);
        }
    }
}

// Every enabled tone reads on what it is drawn over, light or dark: the primary at 4.5:1, the
// quieter ones at 3:1, on the window, on a list's rows and on a selection.
TEST(TextTones, EveryEnabledToneIsReadableOnItsGround) {
    for (const QPalette& palette : {lightPalette(), darkPalette()}) {
        for (TextTone tone : {TextTone::primary, TextTone::secondary, TextTone::tertiary,
                              TextTone::orange, TextTone::red}) {
            const double minimum = tone == TextTone::primary ? 4.5 : 3.0;
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                SCOPED_TRACE(static_cast<int>(tone) * 10 + static_cast<int>(group));
                const QColor plain = toneColor(tone, palette, group, TextGround::plain);
                for (QPalette::ColorRole ground :
                     {QPalette::Window, QPalette::Base, QPalette::AlternateBase}) {
                    const QColor under = palette.color(group, ground);
                    EXPECT_GE(test::contrastRatio(test::composite(plain, under), under), minimum);
                }
                const QColor under = palette.color(group, QPalette::Highlight);
                const QColor lit = toneColor(tone, palette, group, TextGround::selection);
                EXPECT_GE(test::contrastRatio(test::composite(lit, under), under), minimum);
            }
        }
    }
}

// A tone is worked out from what the widget stands on, never from the colour it shows now: a
// selected row's text goes back to the window's when unselected, a label in a toned box keeps its
// own tone, and a move or a new palette above brings the tone of the new surroundings.
TEST(TextTones, AToneFollowsWhatItStandsOnNeverItsOwnColour) {
    const QPalette light = lightPalette();
    const QPalette dark = darkPalette();
    QWidget window;
    window.setPalette(light);
    auto* box = new QWidget(&window);
    setTextTone(box, TextTone::orange);
    auto* label = new QLabel(box);
    const auto shown = [label] {
        return label->palette().color(QPalette::Active, QPalette::WindowText).rgba();
    };

    setTextTone(label, TextTone::primary, TextGround::selection);
    setTextTone(label, TextTone::primary);
    EXPECT_EQ(shown(), toneColor(TextTone::primary, light, QPalette::Active).rgba());
    setTextTone(label, TextTone::secondary);
    setTextTone(label, TextTone::primary);
    EXPECT_EQ(shown(), toneColor(TextTone::primary, light, QPalette::Active).rgba());
    setTextTone(label, TextTone::orange);
    setTextTone(label, TextTone::secondary);
    EXPECT_EQ(shown(), toneColor(TextTone::secondary, light, QPalette::Active).rgba());
    setTextTone(label, TextTone::primary);

    window.setPalette(dark);
    EXPECT_EQ(shown(), toneColor(TextTone::primary, dark, QPalette::Active).rgba());

    QWidget other;
    other.setPalette(light);
    label->setParent(&other);
    EXPECT_EQ(shown(), toneColor(TextTone::primary, light, QPalette::Active).rgba());
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::WindowText).rgba(),
              toneColor(TextTone::orange, dark, QPalette::Active).rgba());
}

}  // namespace
}  // namespace korvane
