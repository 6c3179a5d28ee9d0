// Draws the main window in each of its states and writes one picture per state and size:
//
//   window_shots OUTDIR [--language ja|en]
//
// Each state is a fresh start of the application on a temporary store folder, over services
// that reach nothing outside the program, shown offscreen at the main view's smallest size and at
// a roomier one, into OUTDIR/<language>/<width>x<height>/<state>.png. Without --language both
// languages are drawn.

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "tools/window_shots/KitPage.h"
#include "tools/window_shots/ShotStates.h"

using namespace korvane;

namespace {

bool save(QWidget& widget, const QString& path) {
    shots::settleForPicture();
    const bool saved = widget.grab().save(path, "PNG");
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return saved;
}

QString sizeFolder(const QString& languageFolder, QSize size) {
    return QDir(languageFolder)
        .filePath(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

bool drawLanguage(const QString& folder, const QString& code) {
    for (const QSize size : shots::viewSizes()) {
        if (!QDir().mkpath(sizeFolder(folder, size))) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(sizeFolder(folder, size)));
            return false;
        }
    }
    bool ok = true;
    for (const shots::State& state : shots::states()) {
        QTemporaryDir root;
        const std::unique_ptr<RunningApplication> running =
            shots::startInState(state, root.path(), code);
        for (const QSize size : shots::viewSizes()) {
            shots::resizeView(running->window(), size);
            ok = save(running->window(), QDir(sizeFolder(folder, size))
                                             .filePath(QString::fromLatin1(state.name) + ".png")) &&
                 ok;
        }
    }
    for (const QSize size : shots::viewSizes()) {
        std::unique_ptr<QWidget> kit(shots::makeKitPage());
        kit->resize(size);
        kit->show();
        ok = save(*kit, QDir(sizeFolder(folder, size)).filePath(QStringLiteral("kit.png"))) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the main window in each of its states."));
    parser.addHelpOption();
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("ja or en; both when not given."),
                                            QStringLiteral("language"));
    parser.addOption(languageOption);
    parser.addPositionalArgument(QStringLiteral("OUTDIR"), QStringLiteral("Where to write."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    QStringList languages{QStringLiteral("ja"), QStringLiteral("en")};
    if (parser.isSet(languageOption)) {
        const QString chosen = parser.value(languageOption);
        if (!languages.contains(chosen)) {
            std::fprintf(stderr, "--language takes ja or en\n");
            return 2;
        }
        languages = {chosen};
    }
    const QDir out(parser.positionalArguments().first());
    bool ok = true;
    for (const QString& code : languages) {
        ok = drawLanguage(out.filePath(code), code) && ok;
    }
    return ok ? 0 : 1;
}
