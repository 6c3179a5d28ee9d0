#include "tests/support/lightroom/LuaLightroomPlugin.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPromise>

#include "editors/lightroom/LightroomPluginFolder.h"
#include "platform/PluginSource.h"

namespace korvane::test {

namespace {

void writeWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

}  // namespace

LuaLightroomPlugin::LuaLightroomPlugin(const QUrl& parentFolder, const QJsonObject& catalogue) {
    const QDir parent(parentFolder.toLocalFile());
    m_pluginFolder = parent.filePath(LightroomPluginFolder::pluginFolderName());
    m_cataloguePath = parent.filePath(QStringLiteral("mock-catalogue.json"));
    const auto files =
        makeFolderPluginSource(QStringLiteral(":/korvane/Korvane.lrplugin"))->files();
    if (!files || files->isEmpty()) {
        throw std::runtime_error("the plug-in is missing from the resources");
    }
    for (const PluginFile& file : *files) {
        const QString path = QDir(m_pluginFolder).filePath(file.relativePath);
        QDir().mkpath(QFileInfo(path).path());
        writeWhole(path, file.bytes);
    }
    setCatalogue(catalogue);
}

QJsonObject LuaLightroomPlugin::catalogue() const {
    QFile file(m_cataloguePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

void LuaLightroomPlugin::setCatalogue(const QJsonObject& catalogue) {
    writeWhole(m_cataloguePath, QJsonDocument(catalogue).toJson(QJsonDocument::Compact));
}

QStringList LuaLightroomPlugin::arguments(const QUrl& url) const {
    return {QStringLiteral(KORVANE_LIGHTROOM_RUNNER), m_pluginFolder, m_cataloguePath,
            url.toString(QUrl::FullyEncoded)};
}

LightroomExchange::Opener LuaLightroomPlugin::opener() {
    return [this](const QUrl& url) {
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> future = promise->future();
        promise->start();
        auto* process = new QProcess();
        process->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(process, &QProcess::finished, process,
                         [this, process, promise](int exitCode, QProcess::ExitStatus status) {
                             m_lastOutput = QString::fromUtf8(process->readAll());
                             if (status != QProcess::NormalExit || exitCode != 0) {
                                 promise->setException(std::make_exception_ptr(
                                     std::runtime_error(m_lastOutput.toStdString())));
                             }
                             promise->finish();
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, promise](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 promise->setException(std::make_exception_ptr(
                                     std::runtime_error("lua5.1 cannot be started")));
                                 promise->finish();
                                 process->deleteLater();
                             }
                         });
        process->start(QStringLiteral(KORVANE_LUA51), arguments(url));
        return future;
    };
}

void LuaLightroomPlugin::attach(ScriptedApplicationLocator& locator) {
    locator.onOpen = [this](const QUrl& url, const QString&) -> std::optional<QString> {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(KORVANE_LUA51), arguments(url));
        if (!process.waitForFinished(60000)) {
            return QStringLiteral("lua5.1 did not finish");
        }
        m_lastOutput = QString::fromUtf8(process.readAll());
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            return m_lastOutput;
        }
        return std::nullopt;
    };
}

QJsonObject LuaLightroomPlugin::sampleCatalogue() {
    const auto photo = [](const char* uuid, const char* name, int rating, const char* label,
                          const char* color) {
        return QJsonObject{
            {QStringLiteral("uuid"), QString::fromUtf8(uuid)},
            {QStringLiteral("fileName"), QString::fromUtf8(name)},
            {QStringLiteral("path"), QStringLiteral("/Shoot/") + QString::fromUtf8(name)},
            {QStringLiteral("rating"), rating},
            {QStringLiteral("label"), QString::fromUtf8(label)},
            {QStringLiteral("colorName"), QString::fromUtf8(color)}};
    };
    return QJsonObject{
        {QStringLiteral("path"), QStringLiteral("/Users/me/Pictures/Wedding.lrcat")},
        {QStringLiteral("version"), QStringLiteral("13.1")},
        // A label set of the user's own, unlike the default one in any language.
        {QStringLiteral("colorLabels"),
         QJsonObject{{QStringLiteral("red"), QStringLiteral("Red")},
                     {QStringLiteral("yellow"), QStringLiteral("Second look")},
                     {QStringLiteral("green"), QStringLiteral("Keep")},
                     {QStringLiteral("blue"), QStringLiteral("Retouch")},
                     {QStringLiteral("purple"), QStringLiteral("納品")}}},
        {QStringLiteral("photos"), QJsonArray{photo("A-1", "IMG_0001.CR3", 3, "Red", "red"),
                                              photo("B-2", "IMG_0002.CR3", 0, "", "none"),
                                              photo("C-3", "IMG_0003.CR3", 0, "", "none")}},
        {QStringLiteral("source"),
         QJsonObject{{QStringLiteral("kind"), QStringLiteral("folder")},
                     {QStringLiteral("path"), QStringLiteral("/Shoot")},
                     {QStringLiteral("name"), QStringLiteral("Shoot")},
                     {QStringLiteral("photos"), QJsonArray{"C-3", "A-1", "B-2"}}}},
        {QStringLiteral("selection"), QJsonArray{}},
    };
}

}  // namespace korvane::test
