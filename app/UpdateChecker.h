#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include "main_window/PellumUpdate.h"

class QNetworkAccessManager;

namespace korvane {

class Clock;
class InformationSource;

// Asks the published release list, once per run, whether a newer build of the running major
// version is out, and publishes what it found for the window's status bar. Every failure is
// silent and publishes none. Main thread only; the transfer runs on the network manager's own
// thread and never blocks the window.
class UpdateChecker final : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultTimeoutMilliseconds = 8000;

    UpdateChecker(std::shared_ptr<InformationSource> information, std::shared_ptr<Clock> clock,
                  QNetworkAccessManager& network,
                  int timeoutMilliseconds = defaultTimeoutMilliseconds, QObject* parent = nullptr);
    ~UpdateChecker() override;

    const std::optional<PellumUpdate>& availableUpdate() const { return m_availableUpdate; }
    bool didCheckForUpdate() const { return m_didCheckForUpdate; }
    bool isChecking() const { return m_reply != nullptr; }

    // Sends the request unless a check already started in this run (or is running). Without an
    // archive address or the running version texts it sends nothing and may be called again.
    void checkForUpdate();
    // Stops a running check: none is published and the next call checks again. After a
    // completed check it does nothing.
    void cancel();

Q_SIGNALS:
    // Emitted once per completed or cancelled check, with the value published.
    void availableUpdateChanged(const std::optional<PellumUpdate>& update);

private:
    void readArrived();
    void finish();
    void publish(std::optional<PellumUpdate> update);

    std::shared_ptr<InformationSource> m_information;
    std::shared_ptr<Clock> m_clock;
    QNetworkAccessManager& m_network;
    int m_timeoutMilliseconds;

    std::optional<PellumUpdate> m_availableUpdate;
    bool m_didCheckForUpdate = false;

    // The running check.
    QPointer<QNetworkReply> m_reply;
    QUrl m_requestAddress;
    QUrl m_base;
    QString m_runningVersion;
    QString m_runningBuild;
    qint64 m_major = 0;
    QByteArray m_body;
    bool m_oversized = false;
};

}  // namespace korvane
