#pragma once

#include <optional>

#include <QByteArray>

#include "platform/ScriptValue.h"

namespace korvane {

// Reads what `osascript -s s` prints for a script's result: the value in the scripting
// language's source form (lists in braces, quoted texts, numbers, true, false, missing value)
// and a line feed. No output means the script returned nothing. Nothing (no value at all) when
// the text is not UTF-8 or holds a form the editor's answers never use (records, dates,
// references), which the caller must treat as a failed run.
std::optional<ScriptValue> parseOsascriptAnswer(const QByteArray& output);

}  // namespace korvane
