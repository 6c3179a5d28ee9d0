#include "platform/MacApplicationLocator.h"

#include <cerrno>
#include <cstring>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>

namespace korvane {

namespace {

const QString lsappinfoProgram = QStringLiteral("/usr/bin/lsappinfo");
const QString mdfindProgram = QStringLiteral("/usr/bin/mdfind");
const QString plutilProgram = QStringLiteral("/usr/bin/plutil");
const QString openProgram = QStringLiteral("/usr/bin/open");

QString systemDescription(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

void completeLater(ApplicationLocator::OpenCompletion completion, std::optional<QString> failure) {
    QTimer::singleShot(0, [completion = std::move(completion), failure = std::move(failure)] {
        completion(failure);
    });
}

}  // namespace

MacApplicationLocator::MacApplicationLocator(std::shared_ptr<CommandRunner> runner)
    : m_runner(std::move(runner)) {}

bool MacApplicationLocator::isRunning(const QString& identifier) {
    if (!isPlainApplicationIdentifier(identifier)) {
        return false;
    }
    const CommandResult result = m_runner->run(
        lsappinfoProgram, {QStringLiteral("find"), QStringLiteral("bundleid=") + identifier});
    return result.succeeded() && lsappinfoFoundApplication(result.output);
}

std::optional<QString> MacApplicationLocator::applicationPath(const QString& identifier) {
    if (!isPlainApplicationIdentifier(identifier)) {
        return std::nullopt;
    }
    const QString query = QStringLiteral("kMDItemCFBundleIdentifier == \"%1\"").arg(identifier);
    const CommandResult result = m_runner->run(mdfindProgram, {query});
    if (!result.succeeded()) {
        return std::nullopt;
    }
    // The index can still name a bundle that was deleted or moved.
    const auto path = firstApplicationBundle(result.output);
    if (!path || !QFileInfo(*path).isDir()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> MacApplicationLocator::shortVersion(const QString& identifier) {
    const auto bundle = applicationPath(identifier);
    if (!bundle) {
        return std::nullopt;
    }
    const CommandResult result = m_runner->run(
        plutilProgram, {QStringLiteral("-extract"), QStringLiteral("CFBundleShortVersionString"),
                        QStringLiteral("xml1"), QStringLiteral("-o"), QStringLiteral("-"),
                        *bundle + QStringLiteral("/Contents/Info.plist")});
    if (!result.succeeded()) {
        return std::nullopt;
    }
    return plistStringValue(result.output);
}

void MacApplicationLocator::openUrl(const QUrl& url, const QString& identifier,
                                    OpenCompletion completion) {
    if (!isPlainApplicationIdentifier(identifier) || !url.isValid() || url.scheme().isEmpty()) {
        completeLater(std::move(completion), systemDescription(EINVAL));
        return;
    }
    m_runner->start(openProgram,
                    {QStringLiteral("-b"), identifier, url.toString(QUrl::FullyEncoded)},
                    [completion = std::move(completion)](CommandResult result) {
                        if (result.succeeded()) {
                            completion(std::nullopt);
                            return;
                        }
                        const QString said = QString::fromUtf8(result.errorOutput).trimmed();
                        if (!said.isEmpty()) {
                            completion(said);
                        } else if (result.finished) {
                            completion(QStringLiteral("open: exit status %1").arg(result.exitCode));
                        } else {
                            completion(QStringLiteral("open: ") + systemDescription(ECHILD));
                        }
                    });
}

bool lsappinfoFoundApplication(const QByteArray& output) {
    static const QRegularExpression asn(
        QStringLiteral("^\\s*\"?ASN:0x[0-9A-Fa-f]+-0x[0-9A-Fa-f]+:\"?\\s*$"),
        QRegularExpression::MultilineOption);
    return asn.match(QString::fromUtf8(output)).hasMatch();
}

std::optional<QString> firstApplicationBundle(const QByteArray& output) {
    const QStringList lines = QString::fromUtf8(output).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.endsWith(u'/')) {
            line.chop(1);
        }
        if (line.startsWith(u'/') && line.endsWith(QStringLiteral(".app"))) {
            return line;
        }
    }
    return std::nullopt;
}

std::optional<QString> plistStringValue(const QByteArray& output) {
    QXmlStreamReader reader(output);
    if (!reader.readNextStartElement() || reader.name() != QStringLiteral("plist")) {
        return std::nullopt;
    }
    if (!reader.readNextStartElement() || reader.name() != QStringLiteral("string")) {
        return std::nullopt;
    }
    const QString value = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (reader.hasError()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace korvane
