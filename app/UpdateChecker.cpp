#include "app/UpdateChecker.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "app/ReleaseList.h"
#include "platform/Clock.h"
#include "resources/InformationFile.h"

namespace korvane {

namespace {

// Enough for the list in a few reads, and small enough that Qt never holds much more than the
// limit before a read sees it.
constexpr qint64 readBufferBytes = 64 * 1024;

std::optional<QString> informationText(const InformationSource& information, const char* key) {
    const QJsonValue value = information.value(QLatin1String(key));
    if (!value.isString()) {
        return std::nullopt;
    }
    return value.toString();
}

QNetworkRequest releaseListRequest(const QUrl& address, int timeoutMilliseconds) {
    QNetworkRequest request(address);
    // Qt follows forwarding answers by default; the forwarding answer itself must be the result.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Without this Qt asks for gzip and inflates it, and Content-Length no longer bounds the
    // bytes read.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(timeoutMilliseconds);
    return request;
}

}  // namespace

UpdateChecker::UpdateChecker(std::shared_ptr<InformationSource> information,
                             std::shared_ptr<Clock> clock, QNetworkAccessManager& network,
                             int timeoutMilliseconds, QObject* parent)
    : QObject(parent),
      m_information(std::move(information)),
      m_clock(std::move(clock)),
      m_network(network),
      m_timeoutMilliseconds(timeoutMilliseconds) {}

UpdateChecker::~UpdateChecker() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void UpdateChecker::checkForUpdate() {
    if (m_didCheckForUpdate) {
        return;
    }
    const std::optional<QUrl> base =
        readInfoPlistURL(*m_information, QStringLiteral("PellumArchiveURL"));
    const std::optional<QString> version =
        informationText(*m_information, "CFBundleShortVersionString");
    const std::optional<QString> build = informationText(*m_information, "CFBundleVersion");
    if (!base || !version || !build) {
        return;
    }
    // An unparsable running version still sends the request; the selection refuses it then.
    const std::optional<QList<qint64>> numbers = parseVersionNumbers(*version);
    m_didCheckForUpdate = true;

    const std::optional<QUrl> address = releaseListAddress(*base);
    if (!address) {
        publish(std::nullopt);
        return;
    }
    m_base = *base;
    m_requestAddress = *address;
    m_runningVersion = *version;
    m_runningBuild = *build;
    m_major = numbers ? numbers->first() : 0;
    m_body.clear();
    m_oversized = false;

    m_reply = m_network.get(releaseListRequest(*address, m_timeoutMilliseconds));
    m_reply->setReadBufferSize(readBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > releaseListByteLimit) {
            m_oversized = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateChecker::readArrived);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::finish);
}

void UpdateChecker::readArrived() {
    if (m_oversized) {
        return;
    }
    // One byte past the limit is enough to refuse the list; reading on would only let a server
    // keep the check busy.
    m_body += m_reply->read(releaseListByteLimit + 1 - m_body.size());
    if (m_body.size() > releaseListByteLimit) {
        m_oversized = true;
        m_reply->abort();
    }
}

void UpdateChecker::finish() {
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (!m_oversized && reply->error() == QNetworkReply::NoError) {
        m_body += reply->read(releaseListByteLimit + 1 - m_body.size());
    }
    if (m_oversized || reply->error() != QNetworkReply::NoError) {
        publish(std::nullopt);
        return;
    }
    const ReleaseListResponse response{
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->url(), m_body};
    publish(selectRelease(response, m_requestAddress, m_base, m_runningVersion, m_runningBuild,
                          m_major, m_clock->now()));
}

void UpdateChecker::cancel() {
    if (!m_reply) {
        return;
    }
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    publish(std::nullopt);
    m_didCheckForUpdate = false;
}

void UpdateChecker::publish(std::optional<PellumUpdate> update) {
    m_body.clear();
    m_availableUpdate = std::move(update);
    emit availableUpdateChanged(m_availableUpdate);
}

}  // namespace korvane
