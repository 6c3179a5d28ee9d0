#include "tests/support/network/LoopbackHttpsServer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace korvane::test {

namespace {

constexpr int pieceIntervalMilliseconds = 20;
constexpr qsizetype requestHeadByteLimit = 16 * 1024;

struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Made once per test run, so no certificate or key is kept in the source tree.
const TestCertificate& testCertificate() {
    static const TestCertificate made = [] {
        TestCertificate result;
        QTemporaryDir folder;
        const QString key = folder.filePath(QStringLiteral("key.pem"));
        const QString certificate = folder.filePath(QStringLiteral("certificate.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       key, QStringLiteral("-out"), certificate});
        if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0) {
            ADD_FAILURE() << "openssl could not make the test certificate: "
                          << openssl.readAllStandardError().toStdString();
            return result;
        }
        result.certificate = QSslCertificate(readFile(certificate), QSsl::Pem);
        result.key = QSslKey(readFile(key), QSsl::Ec, QSsl::Pem);
        return result;
    }();
    return made;
}

}  // namespace

ScriptedAnswer ScriptedAnswer::http(int status, const QByteArray& body,
                                    const QList<QByteArray>& extraHeaders) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n";
    head += "Content-Type: application/json\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const QByteArray& header : extraHeaders) {
        head += header + "\r\n";
    }
    head += "\r\n";
    return {{head, body}, false};
}

ScriptedAnswer ScriptedAnswer::chunked(const QList<QByteArray>& chunks, bool finished) {
    ScriptedAnswer answer;
    answer.pieces.append(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    for (const QByteArray& chunk : chunks) {
        answer.pieces.append(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    }
    if (finished) {
        answer.pieces.append("0\r\n\r\n");
    }
    answer.keepOpen = !finished;
    return answer;
}

ScriptedAnswer ScriptedAnswer::silence() {
    return {{}, true};
}

LoopbackHttpsServer::LoopbackHttpsServer() {
    const TestCertificate& made = testCertificate();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(made.certificate);
    configuration.setPrivateKey(made.key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpsServer::accept);
    m_server.listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    if (m_changedDefault) {
        QSslConfiguration::setDefaultConfiguration(m_previousDefault);
    }
}

QUrl LoopbackHttpsServer::address(const QString& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()) + path);
}

void LoopbackHttpsServer::trustIn(QNetworkAccessManager& manager) {
    if (!m_changedDefault) {
        m_previousDefault = QSslConfiguration::defaultConfiguration();
        m_changedDefault = true;
    }
    QSslConfiguration trusting = m_previousDefault;
    trusting.addCaCertificate(testCertificate().certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    manager.setProxy(QNetworkProxy::NoProxy);
}

void LoopbackHttpsServer::accept() {
    while (QTcpSocket* connection = m_server.nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(connection);
        ++m_openConnections;
        socket->setProperty("head", QByteArray());
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            --m_openConnections;
            socket->deleteLater();
        });
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void LoopbackHttpsServer::readRequest(QSslSocket* socket) {
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // A client may send its next request on the same connection; each head is counted.
    qsizetype end = head.indexOf("\r\n\r\n");
    while (end >= 0) {
        m_requestHeads.append(head.left(end));
        head.remove(0, end + 4);
        sendPiece(socket, 0);
        end = head.indexOf("\r\n\r\n");
    }
    if (head.size() > requestHeadByteLimit) {
        socket->abort();
        return;
    }
    socket->setProperty("head", head);
}

void LoopbackHttpsServer::sendPiece(QSslSocket* socket, int index) {
    if (index >= m_answer.pieces.size()) {
        if (!m_answer.keepOpen) {
            socket->disconnectFromHost();
        }
        return;
    }
    socket->write(m_answer.pieces[index]);
    QTimer::singleShot(pieceIntervalMilliseconds, this,
                       [this, guarded = QPointer<QSslSocket>(socket), index] {
                           if (guarded) {
                               sendPiece(guarded, index + 1);
                           }
                       });
}

}  // namespace korvane::test
