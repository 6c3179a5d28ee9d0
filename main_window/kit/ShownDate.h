#pragma once

#include <QDateTime>
#include <QString>

namespace korvane {

// Dates as the user reads them: in the system's locale, not the interface language, with the
// numeric date style.
QString shownDate(const QDateTime& at);
// The same with the time, shortened.
QString shownDateTime(const QDateTime& at);

}  // namespace korvane
