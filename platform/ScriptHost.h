#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/ScriptValue.h"

namespace korvane {

// The end of one script run: its answer, the error it raised, or no run at all because the
// script could not be created.
struct ScriptOutcome {
    enum class Status { completed, failed, notCreated };

    Status status = Status::completed;
    ScriptValue value;                    // completed: the answer, absent when there is none
    std::optional<int> errorNumber;       // failed: when the error carried a number
    std::optional<QString> errorMessage;  // failed: when the error carried a message

    static ScriptOutcome completed(ScriptValue value);
    static ScriptOutcome failed(std::optional<int> number, std::optional<QString> message);
    static ScriptOutcome notCreated();

    bool operator==(const ScriptOutcome&) const = default;
};

// Runs one script text in the platform's scripting component. Each call stands alone: a host
// keeps nothing between runs.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual ScriptOutcome run(const QString& source) = 0;
};

// The platform's host: osascript on macOS; none on a platform without the scripting component.
std::shared_ptr<ScriptHost> makeStandardScriptHost();

}  // namespace korvane
