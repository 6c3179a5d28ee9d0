// What the application's own test needs on the X display besides the application:
//   screen_helper cover      shows a window named "cover" over the whole screen until ended;
//   screen_helper grab FILE  writes the whole screen to FILE as PNG.

#include <cstdio>

#include <QGuiApplication>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && arguments[1] == QLatin1String("cover")) {
        QRasterWindow cover;
        cover.setTitle(QStringLiteral("cover"));
        cover.setGeometry(QGuiApplication::primaryScreen()->geometry());
        cover.show();
        return QGuiApplication::exec();
    }
    if (arguments.size() == 3 && arguments[1] == QLatin1String("grab")) {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        return !screen.isNull() && screen.save(arguments[2], "PNG") ? 0 : 1;
    }
    std::fprintf(stderr, "usage: screen_helper cover | grab FILE\n");
    return 2;
}
