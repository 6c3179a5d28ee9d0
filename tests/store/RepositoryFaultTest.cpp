#include <cerrno>

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

#include "StoreTestSupport.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"
#include "tests/support/store/StoreSamples.h"

namespace korvane {
namespace {

class RepositoryFaultsTest : public test::JapaneseTest {};

QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}
QString storePath(const QString& name) {
    return storeRoot() + QLatin1Char('/') + name;
}

QByteArray encoded(const Database& database) {
    return Repository::makeEncoder().encode(database.toJson());
}

// Fails one step of the atomic write whose target ends in `target`; every other call is the
// system's.
class FailingOperations : public FileOperations {
public:
    std::optional<AtomicWriteStep> step;
    QByteArray target;

    int createExclusive(const QByteArray& path, int mode) override {
        m_current = path;
        return failing(AtomicWriteStep::create) ? fail()
                                                : FileOperations::createExclusive(path, mode);
    }
    long write(int descriptor, const char* data, unsigned long size) override {
        return failing(AtomicWriteStep::write) ? fail()
                                               : FileOperations::write(descriptor, data, size);
    }
    int sync(int descriptor) override {
        return failing(AtomicWriteStep::sync) ? fail() : FileOperations::sync(descriptor);
    }
    int close(int descriptor) override {
        const int result = FileOperations::close(descriptor);
        return failing(AtomicWriteStep::close) ? fail() : result;
    }
    int rename(const QByteArray& from, const QByteArray& to) override {
        m_renamed = to;
        return failing(AtomicWriteStep::rename) ? fail() : FileOperations::rename(from, to);
    }
    int syncFolder(int descriptor) override {
        const bool failNow = step == AtomicWriteStep::syncFolder && m_renamed.endsWith(target);
        return failNow ? fail() : FileOperations::syncFolder(descriptor);
    }

private:
    // The temporary file is named after its target, so its path tells which write this is.
    bool failing(AtomicWriteStep candidate) const {
        return step == candidate && m_current.contains("/." + target + ".");
    }
    static int fail() {
        errno = EIO;
        return -1;
    }

    QByteArray m_current;
    QByteArray m_renamed;
};

// Each step of each write of a save fails in turn; what is left on disk and in `lastSaved` is
// what the save's failure table says.
TEST_F(RepositoryFaultsTest, EachWriteStepOfASave) {
    const AtomicWriteStep steps[] = {AtomicWriteStep::create, AtomicWriteStep::write,
                                     AtomicWriteStep::sync,   AtomicWriteStep::close,
                                     AtomicWriteStep::rename, AtomicWriteStep::syncFolder};
    const Database first = samples::database(1, 2, 1);
    const Database second = samples::database(1, 2, 2);
    const Database third = samples::database(1, 2, 3);
    for (const QByteArray& target : {QByteArray("lists.previous.json"), QByteArray("lists.json")}) {
        for (const AtomicWriteStep step : steps) {
            const std::string label = target.toStdString() + " step " + std::to_string(int(step));
            QFile::remove(storePath(QStringLiteral("lists.json")));
            QFile::remove(storePath(QStringLiteral("lists.previous.json")));
            FailingOperations operations;
            Repository repository(storeRoot(), &operations);
            repository.save(first);
            repository.save(second);

            operations.target = target;
            operations.step = step;
            EXPECT_THROW(repository.save(third), std::exception) << label;
            operations.step.reset();

            const auto current = test::fileBytes(storePath(QStringLiteral("lists.json")));
            const auto previous = test::fileBytes(storePath(QStringLiteral("lists.previous.json")));
            const bool replaced = step == AtomicWriteStep::syncFolder;
            if (target == "lists.previous.json") {
                EXPECT_EQ(current, encoded(second)) << label;
                EXPECT_EQ(previous, replaced ? encoded(second) : encoded(first)) << label;
                EXPECT_EQ(repository.lastSaved(), encoded(second)) << label;
            } else {
                // The new bytes are in place only when the flush after the rename failed, and
                // then `lastSaved` follows them so the next save is not taken for an outside
                // change.
                EXPECT_EQ(current, replaced ? encoded(third) : encoded(second)) << label;
                EXPECT_EQ(previous, encoded(second)) << label;
                EXPECT_EQ(repository.lastSaved(), current) << label;
            }
            EXPECT_EQ(test::failureOf([&] { repository.save(first); }), QString()) << label;
            EXPECT_EQ(test::fileBytes(storePath(QStringLiteral("lists.json"))), encoded(first))
                << label;
            EXPECT_EQ(test::fileBytes(storePath(QStringLiteral("lists.previous.json"))), current)
                << label;
        }
    }
}

TEST_F(RepositoryFaultsTest, RestoreThatCannotWriteKeepsItsCopy) {
    FailingOperations operations;
    Repository repository(storeRoot(), &operations);
    repository.save(samples::database(1, 1, 1));
    repository.save(samples::database(1, 1, 2));
    test::putFile(storePath(QStringLiteral("lists.json")), "broken");
    Repository restarted(storeRoot(), &operations);
    EXPECT_THROW(restarted.load(), std::exception);

    operations.target = "lists.json";
    operations.step = AtomicWriteStep::rename;
    EXPECT_THROW(restarted.restorePrevious(), std::exception);
    EXPECT_EQ(test::fileBytes(storePath(QStringLiteral("lists.json"))), QByteArray("broken"));
    EXPECT_EQ(test::entriesStartingWith(storeRoot(), QStringLiteral("unreadable-")).size(), 1);
    EXPECT_FALSE(restarted.lastSaved().has_value());
}

}  // namespace
}  // namespace korvane
