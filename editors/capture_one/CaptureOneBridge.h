#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/ApplicationLocator.h"
#include "platform/ScriptHost.h"
#include "platform/ScriptValue.h"

namespace korvane {

// Drives Capture One with scripts. Holds nothing between calls but the two platform services it
// talks through: every operation builds its scripts afresh, runs them, reads the answers and
// returns or throws AppFailure.
class CaptureOneBridge {
public:
    static inline const QString applicationIdentifier =
        QStringLiteral("com.captureone.captureone16");

    // The platform's own host and locator.
    CaptureOneBridge();
    CaptureOneBridge(std::shared_ptr<ScriptHost> host, std::shared_ptr<ApplicationLocator> locator);

    // Runs one script; its answer, absent when the script returns nothing.
    ScriptValue runScript(const QString& source) const;

    // How values go into a script: a quoted text literal, and a braced list of them.
    static QString appleScriptText(const QString& value);
    static QString appleScriptList(const QStringList& values);

    // The items of a list answer as texts.
    static QStringList stringList(const ScriptValue& value);

    // The installed Capture One's short version, for display; asks the system, never Capture One.
    std::optional<QString> installedVersion() const;

private:
    std::shared_ptr<ScriptHost> m_host;
    std::shared_ptr<ApplicationLocator> m_locator;
};

}  // namespace korvane
