#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane::test {

// A one-page PDF whose fonts are not embedded, as office programs write them: a Japanese heading
// in a CID font the system must stand in for, then Latin lines in a TrueType font named after
// one the system has. The renderer draws both from the system's own font files.
QByteArray pdfInSystemFonts(const QString& japaneseHeading, const QStringList& latinLines);

}  // namespace korvane::test
