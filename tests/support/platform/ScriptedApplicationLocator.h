#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include "platform/ApplicationLocator.h"

namespace korvane::test {

// An application locator whose answers a test sets. Opening calls `onOpen` (when set) as the
// application would receive the URL, and completes with what it returns, from the event loop.
class ScriptedApplicationLocator final : public ApplicationLocator {
public:
    struct Installed {
        QString path;
        std::optional<QString> shortVersion;
    };
    struct OpenRequest {
        QUrl url;
        QString identifier;
        bool operator==(const OpenRequest&) const = default;
    };

    QSet<QString> running;
    QHash<QString, Installed> installed;
    std::function<std::optional<QString>(const QUrl&, const QString&)> onOpen;

    // Every URL handed over, in order.
    QList<OpenRequest> opened;

    bool isRunning(const QString& identifier) override;
    std::optional<QString> applicationPath(const QString& identifier) override;
    std::optional<QString> shortVersion(const QString& identifier) override;
    void openUrl(const QUrl& url, const QString& identifier, OpenCompletion completion) override;
};

}  // namespace korvane::test
