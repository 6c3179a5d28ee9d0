#include "editors/lightroom/LightroomBridge.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "editors/ScalarTest.h"
#include "editors/lightroom/FutureRelay.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

bool isCompleteSnapshot(const LightroomResponse& answer) {
    if (!answer.snapshot || !answer.marks) {
        return false;
    }
    const QList<CaptureVariant>& variants = answer.snapshot->variants;
    const QList<LightroomResponse::MarkedPhoto>& marks = *answer.marks;
    if (variants.size() > LightroomBridge::maxSnapshotPhotos || variants.size() != marks.size()) {
        return false;
    }
    QSet<QString> variantIDs;
    for (const CaptureVariant& variant : variants) {
        variantIDs.insert(nfc(variant.id));
    }
    if (variantIDs.size() != variants.size()) {
        return false;
    }
    QSet<QString> markIDs;
    for (const LightroomResponse::MarkedPhoto& mark : marks) {
        markIDs.insert(nfc(mark.id));
    }
    if (markIDs != variantIDs) {
        return false;
    }
    for (const CaptureVariant& variant : variants) {
        if (variant.id.isEmpty() || utf8Length(variant.id) > 256 ||
            utf8Length(variant.name) > 4096) {
            return false;
        }
    }
    for (const LightroomResponse::MarkedPhoto& mark : marks) {
        if (mark.rating < 0 || mark.rating > 5 || utf8Length(mark.label) > 4096 ||
            containsScalar(mark.label, isControlScalar)) {
            return false;
        }
    }
    return true;
}

}  // namespace

LightroomBridge::LightroomBridge() : LightroomBridge(Environment{}) {}

LightroomBridge::LightroomBridge(Environment environment) : m_environment(std::move(environment)) {}

LightroomPluginFolder LightroomBridge::pluginFolder() const {
    return LightroomPluginFolder(m_environment.preferences, m_environment.access,
                                 m_environment.bookmarkIsStale);
}

QFuture<LightroomResponse> LightroomBridge::perform(const LightroomRequest& request) const {
    const LightroomPluginFolder folders = pluginFolder();
    ApplicationLocator& locator = *m_environment.locator;
    QUrl parent;
    try {
        if (!locator.isRunning(applicationIdentifier())) {
            throw AppFailure(localized(
                "Lightroom Classicを起動し、対象のフォルダかコレクションを開いてください。"));
        }
        if (!locator.applicationPath(applicationIdentifier())) {
            throw AppFailure(localized("Lightroom Classicを開けませんでした。"));
        }
        try {
            parent = folders.resolve();
        } catch (...) {
            throw AppFailure(folders.instructions());
        }
        if (!m_environment.access.start(parent)) {
            throw AppFailure(localized(
                "Lightroom連携用フォルダを開けません。プラグインの保存先を選び直してください。"));
        }
        const QString manifest =
            QDir(parent.toLocalFile())
                .filePath(LightroomPluginFolder::pluginFolderName() + QLatin1Char('/') +
                          LightroomPluginFolder::manifestName());
        if (!QFileInfo::exists(manifest)) {
            m_environment.access.stop(parent);
            throw AppFailure(folders.instructions());
        }
    } catch (...) {
        return detail::failedFuture<LightroomResponse>(std::current_exception());
    }

    const LightroomExchange exchange([folders] { return folders.instructions(); },
                                     m_environment.random);
    QFuture<LightroomResponse> exchanged;
    try {
        exchanged = exchange.exchange(
            request, parent, m_environment.timeout,
            [bridge = *this](const QUrl& url) { return bridge.openWithLightroom(url); });
    } catch (...) {
        m_environment.access.stop(parent);
        return detail::failedFuture<LightroomResponse>(std::current_exception());
    }

    auto promise = std::make_shared<QPromise<LightroomResponse>>();
    QFuture<LightroomResponse> future = promise->future();
    promise->start();
    // A caller that gives up stops the exchange too, which removes its token folder.
    detail::whenCanceled(future, [exchanged]() mutable { exchanged.cancel(); });
    detail::whenFinished(exchanged, [promise, access = m_environment.access,
                                     parent](QFuture<LightroomResponse> finished) {
        access.stop(parent);
        if (promise->future().isFinished()) {
            return;
        }
        try {
            finished.waitForFinished();
            if (!finished.isCanceled() && finished.resultCount() > 0) {
                const LightroomResponse answer = finished.result();
                if (!answer.ok) {
                    throw AppFailure(
                        localized("Lightroom Classicの操作を完了できませんでした。\n{0}",
                                  answer.error.value_or(QString())));
                }
            }
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        detail::relayOutcome(finished, *promise);
    });
    return future;
}

void LightroomBridge::validateSnapshot(const LightroomResponse& answer) {
    if (!isCompleteSnapshot(answer)) {
        throw AppFailure(
            localized("Lightroom Classicの応答が不完全です。プラグインを確認してください。"));
    }
}

QFuture<LightroomResponse> LightroomBridge::snapshot() const {
    auto promise = std::make_shared<QPromise<LightroomResponse>>();
    QFuture<LightroomResponse> future = promise->future();
    promise->start();
    QFuture<LightroomResponse> performed = perform(LightroomRequest::snapshot());
    detail::whenCanceled(future, [performed]() mutable { performed.cancel(); });
    detail::whenFinished(performed, [promise](QFuture<LightroomResponse> finished) {
        try {
            finished.waitForFinished();
            if (!finished.isCanceled() && finished.resultCount() > 0) {
                validateSnapshot(finished.result());
            }
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        detail::relayOutcome(finished, *promise);
    });
    return future;
}

QFuture<void> LightroomBridge::openWithLightroom(const QUrl& url) const {
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    m_environment.locator->openUrl(
        url, applicationIdentifier(), [promise](std::optional<QString> failure) {
            if (failure) {
                promise->setException(std::make_exception_ptr(AppFailure(*failure)));
            }
            promise->finish();
        });
    return future;
}

QUrl LightroomBridge::resolvePluginFolder() {
    return LightroomPluginFolder().resolve();
}

void LightroomBridge::savePluginFolderBookmark(const QUrl& folder) {
    LightroomPluginFolder().saveBookmark(folder);
}

QString LightroomBridge::pluginInstructions() {
    return LightroomPluginFolder().instructions();
}

QString LightroomBridge::lastSavedLocationText() {
    return LightroomPluginFolder().lastSavedLocationText();
}

std::optional<QString> LightroomBridge::installedVersion(ApplicationLocator& locator) {
    return locator.shortVersion(applicationIdentifier());
}

std::optional<QString> LightroomBridge::installedVersion() {
    return installedVersion(*makeSystemApplicationLocator());
}

}  // namespace korvane
