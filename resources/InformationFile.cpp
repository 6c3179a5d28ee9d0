#include "resources/InformationFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "resources/Resources.h"

namespace korvane {

QJsonValue BundleInformationSource::value(const QString& key) const {
    QFile file(resourcePath(QStringLiteral("info.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return QJsonValue(QJsonValue::Undefined);
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.object().value(key);
}

std::optional<QUrl> readInfoPlistURL(const InformationSource& source, const QString& key) {
    const QJsonValue value = source.value(key);
    if (!value.isString()) {
        return std::nullopt;
    }
    const QString text = value.toString();
    // QUrl lower-cases the scheme it parses, so "HTTPS://" must be refused on the raw text.
    if (!text.startsWith(QLatin1String("https://"))) {
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> termsURL(const InformationSource& source) {
    return readInfoPlistURL(source, QStringLiteral("PellumTermsURL"));
}

std::optional<QUrl> supportURL(const InformationSource& source) {
    return readInfoPlistURL(source, QStringLiteral("SupportURL"));
}

std::optional<QUrl> privacyPolicyURL(const InformationSource& source) {
    return readInfoPlistURL(source, QStringLiteral("PrivacyPolicyURL"));
}

std::optional<QUrl> usageURL(const InformationSource& source) {
    return readInfoPlistURL(source, QStringLiteral("UsageURL"));
}

}  // namespace korvane
