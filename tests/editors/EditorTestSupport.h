#pragma once

#include <optional>

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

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

// The message of the AppFailure the call throws, or none when it returns.
template <typename Call>
std::optional<QString> failureOf(Call&& call) {
    try {
        call();
    } catch (const AppFailure& failure) {
        return failure.message();
    }
    return std::nullopt;
}

inline QJsonObject objectFrom(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline QString repeated(char letter, qsizetype count) {
    return QString(count, QLatin1Char(letter));
}

}  // namespace korvane::test
