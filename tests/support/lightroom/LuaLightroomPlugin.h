#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include "editors/lightroom/LightroomExchange.h"
#include "tests/support/platform/ScriptedApplicationLocator.h"

namespace korvane::test {

// The real plug-in, run under lua5.1 on the mock SDK, as the catalogue application would run it
// when asked to open a start URL. The plug-in is saved from the application's own resources into
// the parent folder; the mock catalogue lives in a JSON file beside it, so that one run sees what
// the previous one changed. The catalogue's form is the mock SDK's state table:
//   {"path": "...", "photos": [{"uuid", "fileName", "path", "rating", "label", "colorName"}],
//    "source": {"kind": "folder", "path", "name", "photos": [uuid...]}, "selection": [uuid...],
//    "colorLabels": {"red": "Red", ...}}
class LuaLightroomPlugin {
public:
    // Saves the plug-in as parentFolder/Korvane-2.0.lrplugin; throws std::runtime_error when the
    // plug-in cannot be read from the resources or written.
    LuaLightroomPlugin(const QUrl& parentFolder, const QJsonObject& catalogue);

    // The catalogue after the runs so far.
    QJsonObject catalogue() const;
    void setCatalogue(const QJsonObject& catalogue);

    // Opens the URL in the plug-in: lua5.1 runs without blocking, and the future completes when
    // it has exited (failing when it exits with an error).
    LightroomExchange::Opener opener();
    // The same for a scripted locator, run to its end before onOpen returns.
    void attach(ScriptedApplicationLocator& locator);

    // Output of the last run, for failure messages.
    QString lastOutput() const { return m_lastOutput; }

    // A mock catalogue of three photos in one folder, IMG_0001 to IMG_0003, the first with three
    // stars and the red label.
    static QJsonObject sampleCatalogue();

    QString pluginFolder() const { return m_pluginFolder; }

private:
    QStringList arguments(const QUrl& url) const;

    QString m_pluginFolder;
    QString m_cataloguePath;
    QString m_lastOutput;
};

}  // namespace korvane::test
