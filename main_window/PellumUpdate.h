#pragma once

#include <QString>
#include <QUrl>

namespace korvane {

// A newer build of the running version found by the once-per-run update check, as the window's
// status bar offers it.
struct PellumUpdate {
    QString version;   // exactly as the release list gives it
    QUrl downloadURL;  // the base address with the release's file name appended
    bool operator==(const PellumUpdate& other) const;
};

}  // namespace korvane
