#include "StoreTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "tests/support/TestFolders.h"

namespace korvane::test {

QString failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppFailure& failure) {
        return failure.message();
    }
    return {};
}

std::optional<QByteArray> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entriesStartingWith(const QString& folder, const QString& prefix) {
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System |
                                                                   QDir::Hidden |
                                                                   QDir::NoDotAndDotDot);
}

void makeHostileEntry(const QString& path, HostileEntry kind, qint64 oversizedBytes) {
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
        case HostileEntry::link: {
            const QString target = writeTestFile(QStringLiteral("elsewhere/target.json"), "{}");
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), native.constData()), 0);
            break;
        }
        case HostileEntry::fifo:
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
            break;
        case HostileEntry::folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case HostileEntry::oversized: {
            const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(descriptor, 0);
            ASSERT_EQ(::ftruncate(descriptor, oversizedBytes), 0);
            ::close(descriptor);
            break;
        }
    }
}

const char* hostileEntryName(HostileEntry kind) {
    switch (kind) {
        case HostileEntry::link:
            return "link";
        case HostileEntry::fifo:
            return "fifo";
        case HostileEntry::folder:
            return "folder";
        case HostileEntry::oversized:
            return "oversized";
    }
    return "";
}

QString messageFor(HostileEntry kind) {
    switch (kind) {
        case HostileEntry::link:
            return linkMessage;
        case HostileEntry::fifo:
        case HostileEntry::folder:
            return notRegularMessage;
        case HostileEntry::oversized:
            return overLimitMessage;
    }
    return {};
}

}  // namespace korvane::test
