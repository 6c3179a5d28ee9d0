#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace korvane {

struct OsascriptError {
    std::optional<int> number;
    std::optional<QString> message;

    bool operator==(const OsascriptError&) const = default;
};

// Reads the error osascript prints on standard error, "N:M: execution error: MESSAGE (NUMBER)",
// from the last line of that shape: other lines may come before it (scripting additions that fail
// to load, log statements) or after it. The message may itself hold line breaks and parentheses,
// so the number is only ever the last parenthesised group that ends a line. Output with no such
// line is kept whole as the message.
OsascriptError parseOsascriptError(const QByteArray& output);

}  // namespace korvane
