#include "editors/lightroom/LightroomExchange.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QTimer>

#include "editors/lightroom/LightroomBridge.h"
#include "platform/AtomicWriter.h"
#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

QString preparationFailed() {
    return localized("連携の準備ができませんでした。もう一度実行してください。");
}

QString answerUnreadable() {
    return localized("Lightroom Classicの応答ファイルを読み取れませんでした。");
}

QString timeoutMessage(const LightroomExchange::InstructionsText& instructions) {
    return localized(
               "Lightroom Classicから応答がありません。Classicを起動し、専用プラグインを追加・有効化してください。") +
           QStringLiteral("\n\n") + instructions() + QStringLiteral("\n\n") +
           localized("変更が途中の場合は「星・カラー変更を元に戻す」を使えます。");
}

QByteArray pathBytes(const QUrl& url) {
    return QFile::encodeName(url.toLocalFile());
}

QUrl child(const QUrl& folder, const QString& name) {
    return QUrl::fromLocalFile(QDir(folder.toLocalFile()).filePath(name));
}

class DescriptorCloser {
public:
    explicit DescriptorCloser(int descriptor) : m_descriptor(descriptor) {}
    ~DescriptorCloser() { ::close(m_descriptor); }
    DescriptorCloser(const DescriptorCloser&) = delete;
    DescriptorCloser& operator=(const DescriptorCloser&) = delete;

private:
    int m_descriptor;
};

// One exchange from the moment its token folder exists. It lives on the caller's event loop and
// deletes itself once it has removed the folder and completed the future.
class ExchangeRun final : public QObject {
public:
    ExchangeRun(QPromise<LightroomResponse> promise, QUrl tokenFolder, qint64 protocolVersion,
                QDeadlineTimer deadline, LightroomExchange::InstructionsText instructions)
        : m_promise(std::move(promise)),
          m_tokenFolder(std::move(tokenFolder)),
          m_resultFile(child(m_tokenFolder, LightroomExchange::resultFileName())),
          m_protocolVersion(protocolVersion),
          m_deadline(deadline),
          m_instructions(std::move(instructions)) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        // A cancelled future stops the wait at once instead of at the next poll.
        connect(&m_self, &QFutureWatcher<LightroomResponse>::canceled, this, [this] {
            if (!m_done) {
                cancel();
            }
        });
        m_self.setFuture(m_promise.future());
    }

    // Opens the start URL from the event loop, so that a caller can still cancel before that.
    void start(const LightroomExchange::Opener& opener, const QUrl& startURL) {
        QTimer::singleShot(0, this, [this, opener, startURL] {
            if (m_done) {
                return;
            }
            if (m_promise.isCanceled()) {
                cancel();
                return;
            }
            try {
                connect(&m_opening, &QFutureWatcher<void>::finished, this,
                        [this] { openerFinished(); });
                m_opening.setFuture(opener(startURL));
            } catch (...) {
                fail(std::current_exception());
            }
        });
    }

private:
    void openerFinished() {
        if (m_done) {
            return;
        }
        QFuture<void> opening = m_opening.future();
        try {
            opening.waitForFinished();
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        if (opening.isCanceled()) {
            fail(std::make_exception_ptr(
                AppFailure(localized("Lightroom Classicを開けませんでした。"))));
            return;
        }
        poll();
    }

    void poll() {
        if (m_done) {
            return;
        }
        // The deadline comes first: an answer that only exists after it is never read.
        if (m_deadline.hasExpired()) {
            fail(std::make_exception_ptr(AppFailure(timeoutMessage(m_instructions))));
            return;
        }
        if (m_promise.isCanceled()) {
            cancel();
            return;
        }
        try {
            std::optional<LightroomResponse> answer = LightroomExchange::readResult(m_resultFile);
            if (!answer) {
                const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
                    m_deadline.remainingTimeAsDuration());
                m_timer.start(
                    std::clamp(remaining, std::chrono::milliseconds(0),
                               std::chrono::milliseconds(LightroomExchange::pollInterval)));
                return;
            }
            if (answer->protocolVersion != m_protocolVersion) {
                throw AppFailure(localized("Lightroomプラグインを最新版に更新してください。"));
            }
            succeed(*std::move(answer));
        } catch (...) {
            fail(std::current_exception());
        }
    }

    void end() {
        m_done = true;
        m_timer.stop();
        LightroomExchange::removeRequestDirectory(m_tokenFolder);
    }

    void succeed(LightroomResponse answer) {
        end();
        m_promise.addResult(std::move(answer));
        m_promise.finish();
        deleteLater();
    }

    void fail(std::exception_ptr failure) {
        end();
        m_promise.setException(failure);
        m_promise.finish();
        deleteLater();
    }

    void cancel() {
        end();
        m_promise.finish();
        deleteLater();
    }

    QPromise<LightroomResponse> m_promise;
    QUrl m_tokenFolder;
    QUrl m_resultFile;
    qint64 m_protocolVersion;
    QDeadlineTimer m_deadline;
    LightroomExchange::InstructionsText m_instructions;
    QTimer m_timer;
    QFutureWatcher<LightroomResponse> m_self;
    QFutureWatcher<void> m_opening;
    bool m_done = false;
};

QFuture<LightroomResponse> failedFuture(QPromise<LightroomResponse>& promise,
                                        std::exception_ptr failure) {
    QFuture<LightroomResponse> future = promise.future();
    promise.setException(failure);
    promise.finish();
    return future;
}

}  // namespace

LightroomExchange::LightroomExchange(InstructionsText instructions, RandomSource random)
    : m_instructions(std::move(instructions)), m_random(std::move(random)) {
    if (!m_instructions) {
        m_instructions = [] { return LightroomBridge::pluginInstructions(); };
    }
}

LightroomExchange::RandomSource LightroomExchange::systemRandomSource() {
    return [](QByteArray& buffer) {
        qsizetype filled = 0;
        while (filled < buffer.size()) {
            const ssize_t got =
                ::getrandom(buffer.data() + filled, static_cast<size_t>(buffer.size() - filled), 0);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            filled += got;
        }
        return true;
    };
}

QString LightroomExchange::makeToken(const RandomSource& random) {
    QByteArray bytes(tokenBytes, '\0');
    if (!random || !random(bytes) || bytes.size() != tokenBytes) {
        throw AppFailure(preparationFailed());
    }
    return QString::fromLatin1(bytes.toHex());
}

QUrl LightroomExchange::ensureExchangeDirectory(const QUrl& parentFolder) {
    if (!parentFolder.isLocalFile() || parentFolder.toLocalFile().isEmpty()) {
        throw AppFailure(localized(
            "Lightroom連携用フォルダに書き込めません。プラグインの保存先を選び直してください。"));
    }
    const QUrl folder = child(parentFolder, exchangeFolderName());
    const QByteArray path = pathBytes(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        throw AppFailure(localized(
            "Lightroom連携用フォルダに書き込めません。プラグインの保存先を選び直してください。"));
    }
    // Refused, never repaired: a folder someone else can reach may already hold their files.
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        throw AppFailure(
            localized("Lightroom連携用フォルダを安全に使えません。別の保存先を選んでください。"));
    }
    return folder;
}

std::optional<LightroomResponse> LightroomExchange::readResult(const QUrl& resultFile) {
    const QByteArray path = pathBytes(resultFile);
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw AppFailure(answerUnreadable());
    }
    DescriptorCloser closer(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || status.st_size < 1 || status.st_size > maxFileBytes) {
        throw AppFailure(answerUnreadable());
    }
    // The bound holds while reading too, so a file that grows after fstat is still refused.
    QByteArray bytes;
    bytes.reserve(status.st_size);
    char piece[readPieceBytes];
    while (true) {
        const qint64 wanted = std::min<qint64>(readPieceBytes, maxFileBytes + 1 - bytes.size());
        const ssize_t got = ::read(descriptor, piece, static_cast<size_t>(wanted));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw AppFailure(answerUnreadable());
        }
        if (got == 0) {
            break;
        }
        bytes.append(piece, got);
        if (bytes.size() > maxFileBytes) {
            throw AppFailure(answerUnreadable());
        }
    }
    return LightroomResponse::decode(bytes);
}

void LightroomExchange::removeRequestDirectory(const QUrl& tokenFolder) {
    const QByteArray path = pathBytes(tokenFolder);
    if (path.isEmpty()) {
        return;
    }
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        return;
    }
    // A link in the folder's place is removed itself; what it points to is left alone.
    if (!S_ISDIR(status.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    QDir(tokenFolder.toLocalFile()).removeRecursively();
}

QFuture<LightroomResponse> LightroomExchange::exchange(const LightroomRequest& request,
                                                       const QUrl& parentFolder,
                                                       std::chrono::milliseconds timeout,
                                                       Opener opener) const {
    QPromise<LightroomResponse> promise;
    promise.start();

    QUrl tokenFolder;
    QString token;
    try {
        token = makeToken(m_random);
        const QUrl exchangeFolder = ensureExchangeDirectory(parentFolder);
        tokenFolder = child(exchangeFolder, token);
        // mkdir(2) and nothing gentler: an existing folder of that name is not ours to use.
        if (::mkdir(pathBytes(tokenFolder).constData(), 0700) != 0) {
            throw AppFailure(preparationFailed());
        }
    } catch (...) {
        return failedFuture(promise, std::current_exception());
    }

    const QDeadlineTimer deadline(timeout, Qt::PreciseTimer);
    QUrl startURL;
    try {
        const qint64 expiresAt = QDateTime::currentSecsSinceEpoch() +
                                 std::chrono::duration_cast<std::chrono::seconds>(timeout).count() +
                                 1;
        const QByteArray encoded = LightroomPendingRequest{expiresAt, request}.encoded();
        if (encoded.size() > maxFileBytes) {
            throw AppFailure(localized("対象が多すぎます。フォルダを絞って実行してください。"));
        }
        const QUrl requestFile = child(tokenFolder, requestFileName());
        if (const auto failure = writeFileAtomically(requestFile.toLocalFile(), encoded)) {
            throw SystemError(failure->errorNumber, requestFileName());
        }
        startURL = QUrl(startURLPrefix() + token, QUrl::StrictMode);
        if (!startURL.isValid()) {
            throw AppFailure(localized("Lightroom Classicを開けませんでした。"));
        }
    } catch (...) {
        removeRequestDirectory(tokenFolder);
        return failedFuture(promise, std::current_exception());
    }

    QFuture<LightroomResponse> future = promise.future();
    auto* run = new ExchangeRun(std::move(promise), tokenFolder, request.protocolVersion, deadline,
                                m_instructions);
    run->start(opener, startURL);
    return future;
}

}  // namespace korvane
