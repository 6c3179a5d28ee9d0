#pragma once

#include <functional>

#include <QString>
#include <QUrl>

#include "records/AppFailure.h"
#include "tests/support/TestFolders.h"

namespace korvane::test {

// A file written inside the test's folder, as a URL to import.
inline QUrl writeFileUrl(const QString& name, const QByteArray& bytes) {
    return QUrl::fromLocalFile(writeTestFile(name, bytes));
}

// The failure's message, or "" when the import succeeds.
inline QString importFailureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const AppFailure& failure) {
        return failure.message();
    }
    return {};
}

}  // namespace korvane::test
