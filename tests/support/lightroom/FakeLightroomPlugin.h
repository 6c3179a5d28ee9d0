#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "editors/CaptureSnapshot.h"
#include "editors/LightroomResponse.h"
#include "editors/lightroom/LightroomExchange.h"
#include "tests/support/platform/ScriptedApplicationLocator.h"

namespace korvane::test {

// One photo of the fake catalogue.
struct FakeLightroomPhoto {
    QString id;
    QString name;
    qint64 rating = 0;
    QString label;
    bool visible = true;
    std::optional<QString> imagePath;
};

// What the fake catalogue application shows: one catalogue, one folder, its photos in order.
struct FakeLightroomCatalog {
    QString path = QStringLiteral("/Users/me/Pictures/Wedding.lrcat");
    QString name = QStringLiteral("Wedding");
    QString version = QStringLiteral("13.1");
    QString collectionID = QStringLiteral("folder:/Shoot");
    QString collectionName = QStringLiteral("Shoot");
    QList<FakeLightroomPhoto> photos;
    QStringList selectedIDs;
    QMap<QString, QString> colorLabels = defaultColorLabels();

    static QMap<QString, QString> defaultColorLabels();
    // Three photos, IMG_0001 to IMG_0003, the first with three stars and the red label.
    static FakeLightroomCatalog sample();

    CaptureSnapshot snapshot() const;
    QList<LightroomResponse::MarkedPhoto> marks() const;
    FakeLightroomPhoto* photo(const QString& id);
};

// The plug-in's side of the exchange, done in C++ by the opener: it takes the token from the
// start URL, reads the request, answers from the fake catalogue (or as a test says) and moves
// "result.json" into place. Every way a test can spoil the answer is a field below.
class FakeLightroomPlugin {
public:
    // How the answer file appears.
    enum class AnswerFile {
        regular,       // the answer, written elsewhere and moved into place
        none,          // nothing is written
        symbolicLink,  // a link to a file holding a valid answer
        fifo,          // a named pipe
        directory,     // a folder
    };

    FakeLightroomCatalog catalog = FakeLightroomCatalog::sample();

    AnswerFile answerFile = AnswerFile::regular;
    // Replaces the answer's JSON; the request file's content is passed in.
    std::function<QByteArray(const QJsonObject& pendingRequest)> answerBytes;
    // Changes the answer the catalogue gives before it is written.
    std::function<void(QJsonObject& answer)> editAnswer;
    // The answer is padded with blanks (or, when shorter than the answer, cut) to this size.
    std::optional<qint64> answerSize;
    // The answer appears this long after the URL is opened, from the event loop.
    std::chrono::milliseconds answerDelay{0};
    // The opener itself takes this long to report back.
    std::chrono::milliseconds openDelay{0};
    // The opener fails with this text, as an AppFailure (the form the real opener gives).
    std::optional<QString> openFailure;

    // What the fake saw: every start URL, every request file's JSON, every token folder.
    QList<QUrl> startURLs;
    QList<QJsonObject> pendingRequests;
    QList<QByteArray> requestBytes;
    QStringList tokenFolders;

    explicit FakeLightroomPlugin(QUrl parentFolder);

    // An opener for LightroomExchange::exchange.
    LightroomExchange::Opener opener();
    // Makes the locator's onOpen act as the catalogue application with this plug-in added.
    void attach(ScriptedApplicationLocator& locator);

    // The catalogue's answer to a request, as JSON.
    QJsonObject answerFor(const QJsonObject& request);

    // Handles one start URL; a failure text when the URL is not ours.
    std::optional<QString> handle(const QUrl& startURL);

private:
    void writeAnswer(const QString& tokenFolder, const QByteArray& bytes);

    QUrl m_parentFolder;
};

}  // namespace korvane::test
