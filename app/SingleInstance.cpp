#include "app/SingleInstance.h"

#include <unistd.h>

#include <algorithm>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace korvane {

namespace {

const QByteArray raiseRequest = QByteArrayLiteral("raise\n");
const QByteArray raisedAnswer = QByteArrayLiteral("raised\n");
// Nothing longer than the request is ever read from a peer.
constexpr qint64 messageByteLimit = 16;
constexpr int retryPauseMilliseconds = 50;

QString lockPathIn(const QString& storeRoot) {
    QDir().mkpath(storeRoot);
    return storeRoot + QStringLiteral("/.korvane-instance.lock");
}

}  // namespace

SingleInstance::SingleInstance(QString storeRoot, QObject* parent)
    : QObject(parent), m_storeRoot(std::move(storeRoot)), m_lock(lockPathIn(m_storeRoot)) {
    // Only a lock whose holder is gone is taken over, never one that is merely old.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (m_server != nullptr) {
        m_server->close();
    }
}

QString SingleInstance::lockFilePath() const {
    return m_storeRoot + QStringLiteral("/.korvane-instance.lock");
}

QString SingleInstance::serverName() const {
    QString canonical = QFileInfo(m_storeRoot).canonicalFilePath();
    if (canonical.isEmpty()) {
        canonical = QDir::cleanPath(QDir(m_storeRoot).absolutePath());
    }
    const QByteArray identity =
        QByteArray::number(static_cast<qulonglong>(geteuid())) + '\n' + canonical.toUtf8();
    const QString name =
        QStringLiteral("korvane-") +
        QString::fromLatin1(
            QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32));
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtimeFolder.isEmpty() ? name : runtimeFolder + u'/' + name;
}

SingleInstance::Claim SingleInstance::claim() {
    if (!m_lock.tryLock(0)) {
        return m_lock.error() == QLockFile::LockFailedError ? Claim::heldElsewhere
                                                            : Claim::unavailable;
    }
    const QString name = serverName();
    // A holder that was killed leaves its socket file behind; only the new holder may clear it.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket);
        }
    });
    // A server that cannot listen leaves later starts unanswered; this start goes on.
    m_server->listen(name);
    return Claim::holder;
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (socket->bytesAvailable() < raiseRequest.size()) {
        return;
    }
    const QByteArray request = socket->read(messageByteLimit);
    if (request == raiseRequest && m_raiseHandler && m_raiseHandler()) {
        socket->write(raisedAnswer);
        socket->flush();
    }
    socket->disconnectFromServer();
}

bool SingleInstance::askHolderToRaise(std::chrono::milliseconds deadline) const {
    const QString name = serverName();
    const QDeadlineTimer timer(deadline);
    while (!timer.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(static_cast<int>(timer.remainingTime()))) {
            socket.write(raiseRequest);
            QByteArray answer;
            while (answer.size() < raisedAnswer.size() &&
                   socket.waitForReadyRead(static_cast<int>(timer.remainingTime()))) {
                answer += socket.read(messageByteLimit - answer.size());
            }
            if (answer == raisedAnswer) {
                return true;
            }
        }
        // The holder may not listen yet: it takes the lock a moment before it listens.
        if (!timer.hasExpired()) {
            QThread::msleep(std::min<qint64>(retryPauseMilliseconds, timer.remainingTime()));
        }
    }
    return false;
}

}  // namespace korvane
