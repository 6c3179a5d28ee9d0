#include "app/InstanceInUseMessage.h"

#include <cstdio>

#include <QGuiApplication>
#include <QMessageBox>

#include "app/QuitOnSignals.h"
#include "records/Localization.h"

namespace korvane {

int reportInstanceInUse(QuitOnSignals& quitOnSignals) {
    const QString message = localized(
        "別のコルヴァーネが同じ保存場所を使っています。そのコルヴァーネを終了してから、もう一度開いてください。");
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    // Nobody would see the box, and nobody could close it.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QMessageBox box(QMessageBox::Warning, localized("コルヴァーネ"), message, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        QObject::connect(&quitOnSignals, &QuitOnSignals::terminationRequested, &box,
                         &QDialog::reject);
        box.exec();
    }
    return 1;
}

}  // namespace korvane
