#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QUrl>

namespace korvane {

// What the photo-editor links need to know about an outside application, addressed by its
// application identifier ("com.example.editor"). The three questions only look: none of them
// launches the application or sends it anything.
class ApplicationLocator {
public:
    // Called exactly once, on the thread that asked, from its event loop and never before
    // openUrl returns: nothing on success, else the system's description of the failure.
    using OpenCompletion = std::function<void(std::optional<QString> failure)>;

    virtual ~ApplicationLocator() = default;

    // True while at least one instance of the application runs.
    virtual bool isRunning(const QString& identifier) = 0;
    // The installed application's folder (its bundle), or nothing when none is found.
    virtual std::optional<QString> applicationPath(const QString& identifier) = 0;
    // The installed application's "CFBundleShortVersionString" when it is a text.
    virtual std::optional<QString> shortVersion(const QString& identifier) = 0;
    // Hands the URL to the application, starting it when it does not run.
    virtual void openUrl(const QUrl& url, const QString& identifier, OpenCompletion completion) = 0;
};

// Where no such applications exist (Linux): nothing is installed or running, and opening fails.
std::shared_ptr<ApplicationLocator> makeAbsentApplicationLocator();

// The locator of the system the program runs on.
std::shared_ptr<ApplicationLocator> makeSystemApplicationLocator();

// True for an identifier made only of ASCII letters, digits, "-" and "." (what application
// identifiers consist of), so that it can be put into a query without changing its meaning.
bool isPlainApplicationIdentifier(const QString& identifier);

}  // namespace korvane
