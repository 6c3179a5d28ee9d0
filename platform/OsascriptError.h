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

// Reads the error osascript prints on standard error, "N:M: execution error: MESSAGE (NUMBER)".
// The message may itself hold line breaks and parentheses, so the number is only ever the last
// parenthesised group at the very end. Output in any other shape is kept whole as the message.
OsascriptError parseOsascriptError(const QByteArray& output);

}  // namespace korvane
