#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslServer>
#include <QUrl>

class QNetworkAccessManager;
class QSslSocket;

namespace korvane::test {

// What the server sends for a request: the pieces in order, a short pause between two, so the
// client reads them apart. With `keepOpen` the connection then stays open and silent.
struct ScriptedAnswer {
    QList<QByteArray> pieces;
    bool keepOpen = false;

    // A whole answer with its Content-Length; the server closes the connection after it.
    static ScriptedAnswer http(int status, const QByteArray& body,
                               const QList<QByteArray>& extraHeaders = {});
    // A 200 answer in chunked transfer coding, one chunk per piece, ended by the last chunk.
    static ScriptedAnswer chunked(const QList<QByteArray>& chunks, bool finished = true);
    // Reads the request and never answers.
    static ScriptedAnswer silence();
};

// An HTTPS server on 127.0.0.1 with a certificate made for this run. It answers every request
// with the scripted answer and counts the requests it read.
class LoopbackHttpsServer final : public QObject {
    Q_OBJECT

public:
    LoopbackHttpsServer();
    ~LoopbackHttpsServer() override;

    bool isListening() const { return m_server.isListening(); }
    // "https://127.0.0.1:<port>" followed by `path`.
    QUrl address(const QString& path) const;
    void setAnswer(ScriptedAnswer answer) { m_answer = std::move(answer); }

    int requestCount() const { return m_requestHeads.size(); }
    // The head of each request read, request line and header lines.
    const QList<QByteArray>& requestHeads() const { return m_requestHeads; }
    int openConnections() const { return m_openConnections; }

    // Makes the process trust this server's certificate (for the request the update check
    // builds from the default configuration) and the manager go straight to it, with no proxy.
    // The previous default configuration comes back when the server is destroyed.
    void trustIn(QNetworkAccessManager& manager);

private:
    void accept();
    void readRequest(QSslSocket* socket);
    void sendPiece(QSslSocket* socket, int index);

    QSslServer m_server;
    ScriptedAnswer m_answer;
    QList<QByteArray> m_requestHeads;
    int m_openConnections = 0;
    QSslConfiguration m_previousDefault;
    bool m_changedDefault = false;
};

}  // namespace korvane::test
