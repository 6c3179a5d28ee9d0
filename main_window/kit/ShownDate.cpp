#include "main_window/kit/ShownDate.h"

#include <QLocale>

namespace korvane {

QString shownDate(const QDateTime& at) {
    return QLocale::system().toString(at.toLocalTime().date(), QLocale::ShortFormat);
}

QString shownDateTime(const QDateTime& at) {
    const QLocale locale = QLocale::system();
    const QDateTime local = at.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), QLocale::ShortFormat);
}

}  // namespace korvane
