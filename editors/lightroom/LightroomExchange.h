#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>

#include "editors/LightroomRequest.h"
#include "editors/LightroomResponse.h"

namespace korvane {

// Carries one request to the catalogue's plug-in and brings back its answer. The two sides share
// nothing but files: the request goes into a fresh token folder of a private exchange folder
// beside the saved plug-in, the application is asked to open a start URL naming the token, and
// the answer file is polled for until a deadline. Whatever happens, the token folder is gone
// when the returned future completes.
class LightroomExchange {
public:
    // Asks the catalogue application to open the start URL. The future fails with the opener's
    // own error, which is passed on unchanged.
    using Opener = std::function<QFuture<void>(const QUrl& startURL)>;
    // Fills the buffer with secure random bytes; false when the system has none to give.
    using RandomSource = std::function<bool(QByteArray& buffer)>;
    // The text that tells the user how to save and add the plug-in, for the timeout message.
    using InstructionsText = std::function<QString()>;

    static constexpr qint64 maxFileBytes = 33554432;
    static constexpr qint64 readPieceBytes = 65536;
    static constexpr std::chrono::milliseconds pollInterval{50};
    static constexpr int tokenBytes = 32;
    static QString exchangeFolderName() { return QStringLiteral(".korvane-lightroom-v2"); }
    static QString requestFileName() { return QStringLiteral("request.json"); }
    static QString resultFileName() { return QStringLiteral("result.json"); }
    static QString startURLPrefix() {
        return QStringLiteral("lightroom://local.korvane.bridge.file/v2?token=");
    }

    explicit LightroomExchange(InstructionsText instructions = {},
                               RandomSource random = systemRandomSource());

    // Runs on the calling thread's event loop (the main thread's) without blocking it. The future
    // holds the answer, whatever its `ok` says, or the failure; a future cancelled by the caller
    // stops the exchange at the next step and ends cancelled.
    QFuture<LightroomResponse> exchange(const LightroomRequest& request, const QUrl& parentFolder,
                                        std::chrono::milliseconds timeout, Opener opener) const;

    // The exchange folder inside the parent folder, made when missing. A folder that is a link,
    // not a folder, another user's or open to group or others is refused and left as it is.
    static QUrl ensureExchangeDirectory(const QUrl& parentFolder);

    // 64 lower-case hexadecimal digits from the secure random source.
    static QString makeToken(const RandomSource& random = systemRandomSource());

    // Nothing while the answer file does not exist yet; the answer; or a throw when the file is
    // unsafe, empty, too large, unreadable or not an answer.
    static std::optional<LightroomResponse> readResult(const QUrl& resultFile);

    // Removes a token folder with everything in it; failures are ignored.
    static void removeRequestDirectory(const QUrl& tokenFolder);

    static RandomSource systemRandomSource();

private:
    InstructionsText m_instructions;
    RandomSource m_random;
};

}  // namespace korvane
