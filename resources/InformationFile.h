#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>
#include <QUrl>

namespace korvane {

// The application's information file: deployment settings such as the addresses it opens.
class InformationSource {
public:
    virtual ~InformationSource() = default;
    // The key's value, read anew on every call; undefined when the key is missing.
    virtual QJsonValue value(const QString& key) const = 0;
};

// The information file the application carries, built with the application.
class BundleInformationSource : public InformationSource {
public:
    QJsonValue value(const QString& key) const override;
};

// The key's value as an https address with a host, unchanged; none for anything else.
std::optional<QUrl> readInfoPlistURL(const InformationSource& source, const QString& key);

std::optional<QUrl> termsURL(const InformationSource& source);
std::optional<QUrl> supportURL(const InformationSource& source);
std::optional<QUrl> privacyPolicyURL(const InformationSource& source);
std::optional<QUrl> usageURL(const InformationSource& source);

}  // namespace korvane
