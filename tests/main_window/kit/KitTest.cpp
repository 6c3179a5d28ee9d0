#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>

#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/kit/SegmentedControl.h"
#include "main_window/kit/ShownDate.h"
#include "platform/Preferences.h"
#include "records/LanguageStore.h"

namespace korvane {
namespace {

TEST(KitLook, FontsAreInPixelsAndColoursFollowTheAppearance) {
    struct Case {
        TextStyle style;
        int pixels;
        bool bold;
    } const cases[] = {{TextStyle::title2, 17, true},
                       {TextStyle::headline, 13, true},
                       {TextStyle::body, 13, false},
                       {TextStyle::callout, 12, false},
                       {TextStyle::caption, 10, false}};
    for (const Case& c : cases) {
        const QFont font = kitFont(c.style);
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.bold(), c.bold);
    }

    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    EXPECT_FALSE(isDarkPalette(light));
    EXPECT_TRUE(isDarkPalette(dark));
    EXPECT_EQ(kitColor(ColorRole::primaryText, light), QColor(Qt::black));
    EXPECT_EQ(kitColor(ColorRole::primaryText, dark), QColor(230, 230, 230));
    EXPECT_LT(kitColor(ColorRole::controlBackground, dark).lightnessF(), 0.5);
    EXPECT_GT(kitColor(ColorRole::controlBackground, light).lightnessF(), 0.5);
    EXPECT_EQ(tintedPalette(dark).color(QPalette::Highlight), QColor(230, 230, 230));
    EXPECT_EQ(tintedPalette(light).color(QPalette::Highlight), QColor(Qt::black));
}

TEST(KitLook, EverySymbolHasItsOwnDrawing) {
    for (Symbol symbol : allSymbols()) {
        SCOPED_TRACE(symbolName(symbol).toStdString());
        QSvgRenderer renderer(symbolResourcePath(symbol));
        ASSERT_TRUE(renderer.isValid());
        const QImage image = kitPixmap(symbol, 24, Qt::red).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 0) {
                    ++inked;
                    EXPECT_EQ(pixel.rgb() & 0xffffff, QColor(Qt::red).rgb() & 0xffffff);
                }
            }
        }
        EXPECT_GT(inked, 20);
    }
}

TEST(KitControls, TheElidingLabelShrinksAndCutsItsOneLine) {
    ElidingLabel label;
    const QString text = QStringLiteral("とても長い状態の文です。").repeated(20);
    label.setText(text + QStringLiteral("\n二行目"));
    EXPECT_EQ(label.minimumSizeHint().width(), 0);
    label.resize(200, 20);
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.shownText()), 200);
    EXPECT_FALSE(label.shownText().contains(QLatin1Char('\n')));
    EXPECT_EQ(label.text(), text + QStringLiteral("\n二行目"));
    label.setText(QStringLiteral("<b>短い</b>"));
    EXPECT_EQ(label.shownText(), QStringLiteral("<b>短い</b>"));
}

TEST(KitControls, TheSegmentedControlAnnouncesOnlyTheUsersChoice) {
    SegmentedControl control;
    QSignalSpy chosen(&control, &SegmentedControl::activated);
    control.setTitles(
        {QStringLiteral("リスト"), QStringLiteral("クライアント"), QStringLiteral("履歴")});
    control.setCurrentIndex(1);
    control.resize(320, 30);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    EXPECT_EQ(chosen.count(), 0);

    control.setTitles(
        {QStringLiteral("List"), QStringLiteral("Clients"), QStringLiteral("History")});
    EXPECT_EQ(control.currentIndex(), 1);
    EXPECT_EQ(control.segment(2)->text(), QStringLiteral("History"));
    EXPECT_EQ(chosen.count(), 0);

    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 2);
}

TEST(KitText, RetranslatesOnlyOnARealChangeAndKeepsAmpersands) {
    LanguageStore language(standardPreferences());
    language.setChoice(AppLanguage::japanese);
    QObject context;
    int runs = 0;
    whenLanguageChanges(language, &context, [&] { ++runs; });
    language.setChoice(AppLanguage::japanese);
    EXPECT_EQ(runs, 0);
    language.setChoice(AppLanguage::english);
    language.setChoice(AppLanguage::english);
    EXPECT_EQ(runs, 1);
    language.setChoice(AppLanguage::system);
    EXPECT_EQ(runs, 2);

    EXPECT_EQ(withoutMnemonic(QStringLiteral("R&D リスト")), QStringLiteral("R&&D リスト"));
    EXPECT_EQ(withoutMnemonic(QStringLiteral("&&")), QStringLiteral("&&&&"));
}

TEST(KitText, DatesFollowTheSystemLocaleNotTheDefaultOne) {
    const QDateTime at(QDate(2026, 3, 9), QTime(14, 5), Qt::LocalTime);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const QString date = shownDate(at);
    const QString dateTime = shownDateTime(at);
    QLocale::setDefault(before);
    EXPECT_EQ(date, QLocale::system().toString(at.date(), QLocale::ShortFormat));
    EXPECT_TRUE(dateTime.startsWith(date));
    EXPECT_TRUE(dateTime.endsWith(QLocale::system().toString(at.time(), QLocale::ShortFormat)));
}

}  // namespace
}  // namespace korvane
