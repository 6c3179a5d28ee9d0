#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

namespace korvane {

// The folder names a listing never enters, compared exactly with the last path component.
inline constexpr const char* captureOneFolderNames[] = {"CaptureOne", "Capture One"};

// The most files one listing holds.
inline constexpr qsizetype maximumListedFiles = 100'000;

namespace ImportService {

// Every regular file below the folder whose lower-cased extension is in `extensions`, sorted
// with sortFilesByPath. Links are neither listed nor followed; hidden items (names beginning
// with ".") and the Capture One folders are skipped with everything below them. The first place
// that cannot be read ends the listing with a failure, and nothing of it is returned.
QList<QUrl> scanFolder(const QUrl& folder, const QSet<QString>& extensions);

}  // namespace ImportService

// Sorts by whole path in the root locale's collation, with runs of digits compared by their
// value and letter case ignored ("a1.jpeg", "a2.JPG", "a10.jpg"); equal paths keep their order.
void sortFilesByPath(QList<QUrl>& files);

}  // namespace korvane
