#pragma once

#include <ostream>

#include <QString>

#include "platform/Preferences.h"
#include "records/Localization.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvane::test {

// The interface language for the rest of the test (each test starts with fresh preferences).
inline void useJapanese() {
    standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                    QStringLiteral("ja"));
}

}  // namespace korvane::test
