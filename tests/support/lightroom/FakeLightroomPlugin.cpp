#include "tests/support/lightroom/FakeLightroomPlugin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QRegularExpression>
#include <QTimer>

#include "records/AppFailure.h"

namespace korvane::test {

QMap<QString, QString> FakeLightroomCatalog::defaultColorLabels() {
    return {{QStringLiteral("red"), QStringLiteral("Red")},
            {QStringLiteral("yellow"), QStringLiteral("Yellow")},
            {QStringLiteral("green"), QStringLiteral("Green")},
            {QStringLiteral("blue"), QStringLiteral("Blue")},
            {QStringLiteral("purple"), QStringLiteral("Purple")}};
}

FakeLightroomCatalog FakeLightroomCatalog::sample() {
    FakeLightroomCatalog catalog;
    catalog.photos = {
        {QStringLiteral("A-1"), QStringLiteral("IMG_0001.CR3"), 3, QStringLiteral("Red"), true, {}},
        {QStringLiteral("B-2"), QStringLiteral("IMG_0002.CR3"), 0, QString(), true, {}},
        {QStringLiteral("C-3"), QStringLiteral("IMG_0003.CR3"), 0, QString(), true, {}},
    };
    return catalog;
}

CaptureSnapshot FakeLightroomCatalog::snapshot() const {
    CaptureSnapshot snapshot{version, path, name, collectionID, collectionName, {}, selectedIDs};
    qint64 position = 1;
    for (const FakeLightroomPhoto& photo : photos) {
        snapshot.variants.append(
            {photo.id, photo.name, photo.visible, position++, photo.imagePath});
    }
    return snapshot;
}

QList<LightroomResponse::MarkedPhoto> FakeLightroomCatalog::marks() const {
    QList<LightroomResponse::MarkedPhoto> marks;
    for (const FakeLightroomPhoto& photo : photos) {
        marks.append({photo.id, photo.rating, photo.label});
    }
    return marks;
}

FakeLightroomPhoto* FakeLightroomCatalog::photo(const QString& id) {
    for (FakeLightroomPhoto& photo : photos) {
        if (photo.id == id) {
            return &photo;
        }
    }
    return nullptr;
}

FakeLightroomPlugin::FakeLightroomPlugin(QUrl parentFolder)
    : m_parentFolder(std::move(parentFolder)) {}

LightroomExchange::Opener FakeLightroomPlugin::opener() {
    return [this](const QUrl& url) {
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> future = promise->future();
        promise->start();
        QTimer::singleShot(openDelay, [this, url, promise] {
            if (const std::optional<QString> failure = handle(url)) {
                promise->setException(std::make_exception_ptr(AppFailure(*failure)));
            }
            promise->finish();
        });
        return future;
    };
}

void FakeLightroomPlugin::attach(ScriptedApplicationLocator& locator) {
    locator.onOpen = [this](const QUrl& url, const QString&) { return handle(url); };
}

QJsonObject FakeLightroomPlugin::answerFor(const QJsonObject& request) {
    const QString action = request.value(QStringLiteral("action")).toString();
    QJsonObject answer{{QStringLiteral("protocolVersion"), 2}, {QStringLiteral("ok"), true}};
    if (action == QLatin1String("snapshot")) {
        answer.insert(QStringLiteral("snapshot"), catalog.snapshot().toJson());
        QJsonArray marks;
        for (const LightroomResponse::MarkedPhoto& mark : catalog.marks()) {
            marks.append(mark.toJson());
        }
        answer.insert(QStringLiteral("marks"), marks);
        QJsonObject labels;
        for (auto it = catalog.colorLabels.cbegin(); it != catalog.colorLabels.cend(); ++it) {
            labels.insert(it.key(), it.value());
        }
        answer.insert(QStringLiteral("colorLabels"), labels);
    } else if (action == QLatin1String("apply") || action == QLatin1String("undo")) {
        const bool apply = action == QLatin1String("apply");
        for (const QJsonValue& change : request.value(QStringLiteral("changes")).toArray()) {
            const QJsonObject object = change.toObject();
            FakeLightroomPhoto* photo =
                catalog.photo(object.value(QStringLiteral("id")).toString());
            const QJsonObject mark =
                object.value(apply ? QStringLiteral("after") : QStringLiteral("before")).toObject();
            if (photo) {
                photo->rating = mark.value(QStringLiteral("rating")).toInteger();
                photo->label = mark.value(QStringLiteral("label")).toString();
            }
        }
        if (apply) {
            catalog.selectedIDs.clear();
            for (const QJsonValue& id : request.value(QStringLiteral("selectedIDs")).toArray()) {
                catalog.selectedIDs.append(id.toString());
            }
            answer.insert(QStringLiteral("selectedIDs"),
                          QJsonArray::fromStringList(catalog.selectedIDs));
        }
    } else {
        answer.insert(QStringLiteral("ok"), false);
        answer.insert(QStringLiteral("error"), QStringLiteral("unknown action"));
    }
    return answer;
}

std::optional<QString> FakeLightroomPlugin::handle(const QUrl& startURL) {
    startURLs.append(startURL);
    if (openFailure) {
        return openFailure;
    }
    static const QRegularExpression form(QStringLiteral(
        "\\Alightroom://local\\.korvane\\.bridge\\.file/v2\\?token=([0-9a-f]{64})\\z"));
    const QRegularExpressionMatch match = form.match(startURL.toString(QUrl::FullyEncoded));
    if (!match.hasMatch()) {
        return QStringLiteral("no plug-in handles ") + startURL.toString();
    }
    const QString tokenFolder = QDir(m_parentFolder.toLocalFile())
                                    .filePath(LightroomExchange::exchangeFolderName() +
                                              QLatin1Char('/') + match.captured(1));
    tokenFolders.append(tokenFolder);
    QFile requestFile(QDir(tokenFolder).filePath(LightroomExchange::requestFileName()));
    if (!requestFile.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = requestFile.readAll();
    requestBytes.append(bytes);
    const QJsonObject pending = QJsonDocument::fromJson(bytes).object();
    pendingRequests.append(pending);

    QByteArray answer;
    if (answerBytes) {
        answer = answerBytes(pending);
    } else {
        QJsonObject object = answerFor(pending.value(QStringLiteral("request")).toObject());
        if (editAnswer) {
            editAnswer(object);
        }
        answer = QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    if (answerSize) {
        answer = answer.leftJustified(*answerSize, ' ', true);
    }
    if (answerDelay.count() > 0) {
        QTimer::singleShot(answerDelay,
                           [this, tokenFolder, answer] { writeAnswer(tokenFolder, answer); });
    } else {
        writeAnswer(tokenFolder, answer);
    }
    return std::nullopt;
}

void FakeLightroomPlugin::writeAnswer(const QString& tokenFolder, const QByteArray& bytes) {
    const QDir folder(tokenFolder);
    if (!folder.exists()) {
        return;  // the exchange is over; a real plug-in's late write would fail the same way
    }
    const QByteArray result =
        QFile::encodeName(folder.filePath(LightroomExchange::resultFileName()));
    const auto writeFile = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
    };
    switch (answerFile) {
        case AnswerFile::none:
            return;
        case AnswerFile::regular: {
            const QString partial = folder.filePath(QStringLiteral("result.json.partial"));
            writeFile(partial, bytes);
            ::rename(QFile::encodeName(partial).constData(), result.constData());
            return;
        }
        case AnswerFile::symbolicLink:
            writeFile(folder.filePath(QStringLiteral("target.json")), bytes);
            ::symlink("target.json", result.constData());
            return;
        case AnswerFile::fifo:
            ::mkfifo(result.constData(), 0600);
            return;
        case AnswerFile::directory:
            ::mkdir(result.constData(), 0700);
            return;
    }
}

}  // namespace korvane::test
