#include "platform/ScriptHost.h"

#include "platform/OsascriptScriptHost.h"

namespace korvane {

ScriptOutcome ScriptOutcome::completed(ScriptValue value) {
    ScriptOutcome outcome;
    outcome.value = std::move(value);
    return outcome;
}

ScriptOutcome ScriptOutcome::failed(std::optional<int> number, std::optional<QString> message) {
    ScriptOutcome outcome;
    outcome.status = Status::failed;
    outcome.errorNumber = number;
    outcome.errorMessage = std::move(message);
    return outcome;
}

ScriptOutcome ScriptOutcome::notCreated() {
    ScriptOutcome outcome;
    outcome.status = Status::notCreated;
    return outcome;
}

std::shared_ptr<ScriptHost> makeStandardScriptHost() {
#ifdef Q_OS_MACOS
    return std::make_shared<OsascriptScriptHost>();
#else
    return nullptr;
#endif
}

}  // namespace korvane
