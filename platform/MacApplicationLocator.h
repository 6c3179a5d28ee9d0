#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/ApplicationLocator.h"
#include "platform/CommandRunner.h"

namespace korvane {

// The locator on macOS, over the system's command-line tools:
// - running: "lsappinfo find bundleid=<identifier>" (asks the launch services, not the
// application);
// - installed path: the Spotlight query "mdfind kMDItemCFBundleIdentifier == ..." for bundles;
// - short version: "plutil -extract CFBundleShortVersionString xml1" of the bundle's Info.plist;
// - opening: "/usr/bin/open -b <identifier> <url>".
// An identifier that is not plain (see isPlainApplicationIdentifier) is never passed to a tool:
// it is neither running nor installed, and opening with it fails.
class MacApplicationLocator final : public ApplicationLocator {
public:
    explicit MacApplicationLocator(
        std::shared_ptr<CommandRunner> runner = makeProcessCommandRunner());

    bool isRunning(const QString& identifier) override;
    std::optional<QString> applicationPath(const QString& identifier) override;
    std::optional<QString> shortVersion(const QString& identifier) override;
    void openUrl(const QUrl& url, const QString& identifier, OpenCompletion completion) override;

private:
    std::shared_ptr<CommandRunner> m_runner;
};

// The output parsers, apart so that they can be checked on every platform.

// "lsappinfo find" prints one ASN ("ASN:0x0-0x1d01d:") per matching application, nothing when
// there is none.
bool lsappinfoFoundApplication(const QByteArray& output);

// "mdfind" prints one absolute path per line; the first application bundle (".app") is taken.
std::optional<QString> firstApplicationBundle(const QByteArray& output);

// "plutil -extract <key> xml1 -o -" prints the value as a property list; only a <string> counts.
std::optional<QString> plistStringValue(const QByteArray& output);

}  // namespace korvane
