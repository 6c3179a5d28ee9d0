#include "tests/support/platform/ScriptedApplicationLocator.h"

#include <QTimer>

namespace korvane::test {

bool ScriptedApplicationLocator::isRunning(const QString& identifier) {
    return running.contains(identifier);
}

std::optional<QString> ScriptedApplicationLocator::applicationPath(const QString& identifier) {
    const auto found = installed.constFind(identifier);
    if (found == installed.constEnd()) {
        return std::nullopt;
    }
    return found->path;
}

std::optional<QString> ScriptedApplicationLocator::shortVersion(const QString& identifier) {
    const auto found = installed.constFind(identifier);
    if (found == installed.constEnd()) {
        return std::nullopt;
    }
    return found->shortVersion;
}

void ScriptedApplicationLocator::openUrl(const QUrl& url, const QString& identifier,
                                         OpenCompletion completion) {
    opened.append({url, identifier});
    QTimer::singleShot(0, [this, url, identifier, completion = std::move(completion)] {
        std::optional<QString> failure;
        if (onOpen) {
            failure = onOpen(url, identifier);
        } else if (!installed.contains(identifier)) {
            failure = identifier + QStringLiteral(": not installed");
        }
        completion(failure);
    });
}

}  // namespace korvane::test
