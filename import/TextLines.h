#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// Splits at every newline character (U+000A to U+000D, U+0085, U+2028, U+2029), each one ending
// a piece of its own: a carriage return and line feed leave an empty piece between them, and
// empty pieces stay.
QStringList splitAtNewlines(const QString& text);

}  // namespace korvane
