#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include "main_window/kit/BusyIndicator.h"
#include "main_window/kit/KitColors.h"

namespace korvane {
namespace {

// The colour a translucent ink leaves on an opaque ground.
QColor over(const QColor& ink, const QColor& ground) {
    const qreal alpha = ink.alphaF();
    auto mix = [alpha](int top, int bottom) { return qRound(top * alpha + bottom * (1 - alpha)); };
    return QColor(mix(ink.red(), ground.red()), mix(ink.green(), ground.green()),
                  mix(ink.blue(), ground.blue()));
}

int distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// Each column of the indicator's middle line, light or dark: the segment, the track around it.
QList<QColor> middleLine(QWidget& host, const BusyIndicator& indicator) {
    const QImage shot = host.grab().toImage();
    QList<QColor> line;
    const int y = indicator.geometry().center().y();
    for (int x = indicator.geometry().left(); x <= indicator.geometry().right(); ++x) {
        line.append(shot.pixelColor(x, y));
    }
    return line;
}

TEST(BusyIndicator, GlidesInTheSecondaryColourAlongAVisibleTrackWhileShown) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette palette;
        const QColor ground = dark ? QColor(30, 30, 30) : QColor(255, 255, 255);
        palette.setColor(QPalette::Window, ground);
        palette.setColor(QPalette::WindowText, dark ? QColor(230, 230, 230) : QColor(Qt::black));
        QWidget host;
        host.setPalette(palette);
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        auto* indicator = new BusyIndicator(&host);
        layout->addWidget(indicator);
        EXPECT_FALSE(indicator->isMoving());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_TRUE(indicator->isMoving());

        const QList<QColor> before = middleLine(host, *indicator);
        const QColor segment = over(kitColor(ColorRole::secondaryText, palette), ground);
        const QColor darkest =
            *std::min_element(before.begin(), before.end(), [&](const QColor& a, const QColor& b) {
                return distance(a, segment) < distance(b, segment);
            });
        // The segment lies over the faint track, a little darker than on the ground alone.
        EXPECT_LE(distance(darkest, segment), 20) << darkest.name().toStdString();
        // Neither a solid bar of the text colour nor nothing at all: the track shows beside the
        // segment.
        EXPECT_GT(distance(segment, palette.color(QPalette::WindowText)), 60);
        const qsizetype track = std::count_if(before.begin(), before.end(), [&](const QColor& c) {
            return distance(c, ground) >= 8 && distance(c, segment) >= 8;
        });
        EXPECT_GE(track, before.size() / 3);

        EXPECT_TRUE(QTest::qWaitFor([&] { return middleLine(host, *indicator) != before; }, 5000))
            << "the segment stands still";

        host.hide();
        EXPECT_FALSE(indicator->isMoving());
    }
}

}  // namespace
}  // namespace korvane
