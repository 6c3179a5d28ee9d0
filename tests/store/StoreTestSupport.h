#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "platform/Preferences.h"
#include "records/AppFailure.h"

namespace korvane::test {

// Messages are compared in Japanese, the interface's own language.
class JapaneseTest : public ::testing::Test {
protected:
    void SetUp() override {
        standardPreferences()->setValue(QStringLiteral("KorvaneInterfaceLanguage"),
                                        QStringLiteral("ja"));
    }
};

// The message of the AppFailure the action throws, or an empty text when it throws none.
// Anything else it throws fails the test where it is thrown.
QString failureOf(const std::function<void()>& action);

// The bytes of a file, or none when it cannot be opened.
std::optional<QByteArray> fileBytes(const QString& path);

// Writes bytes to a path, replacing what is there, and fails the test when it cannot.
void putFile(const QString& path, const QByteArray& bytes);

// Names of the entries of a folder that begin with a prefix.
QStringList entriesStartingWith(const QString& folder, const QString& prefix);

// Makes the kind of entry a read must refuse at `path`: a link to a regular file elsewhere, a
// named pipe, a folder, or a sparse regular file of `size` bytes.
enum class HostileEntry { link, fifo, folder, oversized };
void makeHostileEntry(const QString& path, HostileEntry kind, qint64 oversizedBytes);
const char* hostileEntryName(HostileEntry kind);

inline const QString linkMessage =
    QStringLiteral("ファイルを安全に開けません。リンクではなく元のファイルを指定してください。");
inline const QString notRegularMessage = QStringLiteral("通常のファイルを指定してください。");
inline const QString overLimitMessage = QStringLiteral("ファイルが読み込み上限を超えています。");
inline const QString externalChangeMessage = QStringLiteral(
    "保存ファイルが外部で変更されました。上書きせずに停止しました。アプリを再起動して確認してください。");

// The message a read of the hostile entry is refused with.
QString messageFor(HostileEntry kind);

}  // namespace korvane::test
