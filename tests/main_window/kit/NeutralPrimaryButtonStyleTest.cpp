#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/NeutralPrimaryButtonStyle.h"

namespace korvane {
namespace {

TEST(NeutralPrimaryButtonStyle, PadsTheLabelByTwentyFourAndTwelve) {
    NeutralPrimaryButton fixed(QStringLiteral("Capture Oneで選択"));
    fixed.setLabelSize(QSize(290, 48));
    EXPECT_EQ(fixed.sizeHint(), QSize(314, 60));

    NeutralPrimaryButton text(QStringLiteral("保存する"));
    const QSize label = text.fontMetrics().size(Qt::TextShowMnemonic, text.text());
    EXPECT_EQ(text.sizeHint(), label + QSize(24, 12));

    // Disabling changes the colours only, never the size or the shape.
    fixed.setEnabled(false);
    EXPECT_EQ(fixed.sizeHint(), QSize(314, 60));
}

TEST(NeutralPrimaryButtonStyle, KeepsTheFontEachUseChooses) {
    NeutralPrimaryButton button(QStringLiteral("名前を保存"));
    const QFont headline = kitFont(TextStyle::headline);
    button.setFont(headline);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    EXPECT_EQ(button.font(), headline);
    NeutralPrimaryButton plain(QStringLiteral("名前を保存"));
    EXPECT_EQ(plain.font(), QApplication::font(&plain));
}

TEST(NeutralPrimaryButtonStyle, FillsWithFixedGreysAndTheDisabledColours) {
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    struct Case {
        bool enabled;
        bool pressed;
        float level;  // negative: the appearance's control background
    } const cases[] = {
        {true, false, 0.1f},
        {true, true, 0.25f},
        {false, false, -1},
        {false, true, -1},
    };
    for (const QPalette& palette : {light, dark}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.enabled << c.pressed << isDarkPalette(palette));
            const QColor fill = NeutralPrimaryButtonStyle::fillColor(c.enabled, c.pressed, palette);
            if (c.level >= 0) {
                EXPECT_EQ(fill, QColor::fromRgbF(c.level, c.level, c.level));
            } else {
                EXPECT_EQ(fill, kitColor(ColorRole::controlBackground, palette));
            }
        }
        EXPECT_EQ(NeutralPrimaryButtonStyle::labelColor(true, palette), QColor(Qt::white));
        EXPECT_EQ(NeutralPrimaryButtonStyle::labelColor(false, palette),
                  kitColor(ColorRole::disabledControlText, palette));
    }
    EXPECT_NE(kitColor(ColorRole::controlBackground, light),
              kitColor(ColorRole::controlBackground, dark));
}

TEST(NeutralPrimaryButtonStyle, TakesClicksOnItsPaddingButNotOutsideItsRoundedCorners) {
    NeutralPrimaryButton button(QStringLiteral("保存する"));
    button.resize(button.sizeHint());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicks(&button, &QPushButton::clicked);
    const int middle = button.height() / 2;
    struct Case {
        QPoint at;
        int clicks;
    } const cases[] = {
        {QPoint(3, middle), 1},                   // left padding
        {QPoint(button.width() - 4, middle), 1},  // right padding
        {QPoint(button.width() / 2, 2), 1},       // top padding
        // Outside the rounded corner; (0, 0) would stand for the centre in QTest.
        {QPoint(1, 1), 0},
        {QPoint(button.width() - 1, button.height() - 1), 0},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, c.at);
        expected += c.clicks;
        EXPECT_EQ(clicks.count(), expected);
    }
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(3, middle));
    EXPECT_EQ(clicks.count(), expected);
}

}  // namespace
}  // namespace korvane
