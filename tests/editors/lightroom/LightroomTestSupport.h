#pragma once

#include <exception>

#include <gtest/gtest.h>
#include <QDir>
#include <QFuture>
#include <QString>
#include <QTest>
#include <QUrl>

#include "platform/Preferences.h"
#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"
#include "tests/support/TestFolders.h"

namespace korvane::test {

// Waits on the event loop, as the application's main thread would, until the future is done.
template <typename T>
void awaitFuture(const QFuture<T>& future, int timeoutMs = 60000) {
    static_cast<void>(QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs));
}

// How a future ended, in one text a test can compare: the AppFailure's message, "decoding
// error", "cancelled", "other: ..." or "" for a result.
template <typename T>
QString outcomeText(QFuture<T> future) {
    awaitFuture(future);
    if (!future.isFinished()) {
        return QStringLiteral("still running");
    }
    try {
        future.waitForFinished();
    } catch (const AppFailure& failure) {
        return failure.message();
    } catch (const SystemError& failure) {
        return failure.description();
    } catch (const JsonDecodingError&) {
        return QStringLiteral("decoding error");
    } catch (const std::exception& other) {
        return QStringLiteral("other: ") + QString::fromUtf8(other.what());
    }
    if (future.isCanceled()) {
        return QStringLiteral("cancelled");
    }
    return QString();
}

// Every text is compared in Japanese, whatever the machine's own language.
inline void useJapanese() {
    standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                    QStringLiteral("ja"));
}

class JapaneseTest : public ::testing::Test {
protected:
    void SetUp() override { useJapanese(); }
};

inline QUrl parentFolderURL() {
    return QUrl::fromLocalFile(testFolder());
}

inline QString exchangeFolderPath() {
    return QDir(testFolder()).filePath(QStringLiteral(".korvane-lightroom-v2"));
}

// The names left in the exchange folder.
inline QStringList exchangeFolderEntries() {
    return QDir(exchangeFolderPath())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace korvane::test
