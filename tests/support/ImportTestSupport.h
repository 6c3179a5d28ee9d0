#pragma once

#include <functional>
#include <ostream>

#include <QString>

#include "platform/Preferences.h"
#include "records/AppFailure.h"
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

// The message of the AppFailure a call throws, or "<no failure>".
inline QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppFailure& failure) {
        return failure.message();
    }
    return QStringLiteral("<no failure>");
}

}  // namespace korvane::test
