#include "platform/AtomicWriter.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<unreadable>";
    }
    return file.readAll();
}

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

enum class Fail {
    none,
    create,
    write,
    writeNoProgress,
    sync,
    close,
    rename,
    openFolder,
    syncFolder
};

// Real file operations, with the one chosen step failing.
class FailingOperations : public FileOperations {
public:
    explicit FailingOperations(Fail fail, int errorNumber = EIO)
        : m_fail(fail), m_errorNumber(errorNumber) {}

    int createExclusive(const QByteArray& path, int mode) override {
        createdPaths.append(path);
        return m_fail == Fail::create ? failed() : FileOperations::createExclusive(path, mode);
    }
    long write(int descriptor, const char* data, unsigned long size) override {
        if (m_fail == Fail::writeNoProgress) {
            return 0;
        }
        if (m_fail == Fail::write) {
            // Half the bytes reach the file first, as when a disk fills up.
            if (!m_wroteHalf) {
                m_wroteHalf = true;
                return FileOperations::write(descriptor, data, size / 2);
            }
            return failed();
        }
        return FileOperations::write(descriptor, data, maximumChunk < size ? maximumChunk : size);
    }
    int sync(int descriptor) override {
        return m_fail == Fail::sync ? failed() : FileOperations::sync(descriptor);
    }
    int close(int descriptor) override {
        const int result = FileOperations::close(descriptor);
        return m_fail == Fail::close ? failed() : result;
    }
    int rename(const QByteArray& from, const QByteArray& to) override {
        return m_fail == Fail::rename ? failed() : FileOperations::rename(from, to);
    }
    int openFolder(const QByteArray& path) override {
        return m_fail == Fail::openFolder ? failed() : FileOperations::openFolder(path);
    }
    int syncFolder(int descriptor) override {
        return m_fail == Fail::syncFolder ? failed() : FileOperations::syncFolder(descriptor);
    }

    QList<QByteArray> createdPaths;
    unsigned long maximumChunk = ~0UL;

private:
    int failed() {
        errno = m_errorNumber;
        return -1;
    }
    Fail m_fail;
    int m_errorNumber;
    bool m_wroteHalf = false;
};

TEST(AtomicWriter, WritesAndReplacesWholeFilesWithoutLeavingTemporaries) {
    const QString path = test::testPath(QStringLiteral("store/lists.json"));
    QDir().mkpath(QFileInfo(path).path());

    FailingOperations operations(Fail::none);
    operations.maximumChunk = 3;  // short writes must be continued, not taken as the end
    EXPECT_EQ(writeFileAtomically(path, "first version", operations), std::nullopt);
    EXPECT_EQ(contentOf(path), "first version");
    EXPECT_EQ(writeFileAtomically(path, QByteArray()), std::nullopt);
    EXPECT_EQ(contentOf(path), "");
    EXPECT_EQ(writeFileAtomically(path, "second"), std::nullopt);
    EXPECT_EQ(contentOf(path), "second");
    EXPECT_EQ(folderEntries(QFileInfo(path).path()), QStringList{QStringLiteral("lists.json")});

    ASSERT_EQ(operations.createdPaths.size(), 1);
    const QFileInfo temporary(QFile::decodeName(operations.createdPaths.first()));
    EXPECT_EQ(temporary.path(), QFileInfo(path).path());
    EXPECT_TRUE(temporary.fileName().startsWith(QStringLiteral(".lists.json.")));
    EXPECT_TRUE(isAtomicWriteTemporaryName(temporary.fileName()));
}

TEST(AtomicWriter, RecognisesOnlyItsOwnTemporaryNames) {
    EXPECT_TRUE(isAtomicWriteTemporaryName(QStringLiteral(".lists.json.0123456789abcdef.tmp")));
    EXPECT_TRUE(isAtomicWriteTemporaryName(QStringLiteral("..0123456789abcdef.tmp")));
    for (const char* name :
         {"lists.json", "lists.json.0123456789abcdef.tmp", ".lists.json.tmp",
          ".lists.json.0123456789ABCDEF.tmp", ".lists.json.0123456789abcdef.tmp~"}) {
        EXPECT_FALSE(isAtomicWriteTemporaryName(QString::fromUtf8(name))) << name;
    }
}

TEST(AtomicWriter, TellsTheTemporaryNamesOfOneTarget) {
    const QString path = test::testPath(QStringLiteral("store/lists.json"));
    QDir().mkpath(QFileInfo(path).path());
    FailingOperations operations(Fail::none);
    EXPECT_EQ(writeFileAtomically(path, "bytes", operations), std::nullopt);
    ASSERT_EQ(operations.createdPaths.size(), 1);
    const QString made = QFileInfo(QFile::decodeName(operations.createdPaths.first())).fileName();
    EXPECT_TRUE(isAtomicWriteTemporaryNameFor(made, QStringLiteral("lists.json")));
    EXPECT_FALSE(isAtomicWriteTemporaryNameFor(made, QStringLiteral("lists.previous.json")));
    EXPECT_FALSE(isAtomicWriteTemporaryNameFor(made, QStringLiteral("json")));

    for (const char* name :
         {".lists.json.tmp", ".lists.json.0123456789ABCDEF.tmp", ".lists.json.0123456789abcde.tmp",
          ".lists.json.0123456789abcdef0.tmp", ".lists.json.0123456789abcdef.tmp~",
          "lists.json.0123456789abcdef.tmp", ". lists.json.0123456789abcdef.tmp",
          ".lists.json.0123456789abcdeg.tmp", ".xlists.json.0123456789abcdef.tmp"}) {
        EXPECT_FALSE(
            isAtomicWriteTemporaryNameFor(QString::fromUtf8(name), QStringLiteral("lists.json")))
            << name;
    }
}

TEST(AtomicWriter, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
    const QString outside = test::writeTestFile(QStringLiteral("outside.txt"), "not yours");
    const QString path = test::testPath(QStringLiteral("store/lists.json"));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(outside, path));

    EXPECT_EQ(writeFileAtomically(path, "new data"), std::nullopt);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentOf(path), "new data");
    EXPECT_EQ(contentOf(outside), "not yours");
}

TEST(AtomicWriter, TriesAnotherNameWhenATemporaryNameIsTaken) {
    class TakenOnce : public FileOperations {
    public:
        int createExclusive(const QByteArray& path, int mode) override {
            if (++calls == 1) {
                errno = EEXIST;
                return -1;
            }
            return FileOperations::createExclusive(path, mode);
        }
        int calls = 0;
    } operations;
    const QString path = test::testPath(QStringLiteral("a.txt"));
    EXPECT_EQ(writeFileAtomically(path, "x", operations), std::nullopt);
    EXPECT_EQ(operations.calls, 2);
    EXPECT_EQ(contentOf(path), "x");
}

TEST(AtomicWriter, KeepsTemporaryNamesWithinTheNameLengthForLongTargets) {
    // 84 three-byte characters: 252 bytes, within the 255 allowed for the target itself.
    const QString name = QString(84, QChar(0x5199));
    const QString path = test::testPath(name);
    EXPECT_EQ(writeFileAtomically(path, "long"), std::nullopt);
    EXPECT_EQ(contentOf(path), "long");
}

TEST(AtomicWriter, EachFailingStepBeforeTheRenameLeavesTheOldFileAndNoTemporary) {
    struct Case {
        Fail fail;
        AtomicWriteStep step;
        int errorNumber;
    };
    const Case cases[] = {
        {Fail::create, AtomicWriteStep::create, EACCES},
        {Fail::write, AtomicWriteStep::write, ENOSPC},
        {Fail::writeNoProgress, AtomicWriteStep::write, EIO},
        {Fail::sync, AtomicWriteStep::sync, EIO},
        {Fail::close, AtomicWriteStep::close, EIO},
        {Fail::rename, AtomicWriteStep::rename, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fail));
        const QString folder =
            test::testPath(QStringLiteral("store%1").arg(static_cast<int>(c.fail)));
        const QString path = test::writeTestFile(
            QFileInfo(folder).fileName() + QStringLiteral("/lists.json"), "the old data");

        FailingOperations operations(c.fail, c.errorNumber);
        const auto result = writeFileAtomically(path, QByteArray(4096, 'n'), operations);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->step, c.step);
        EXPECT_EQ(result->errorNumber, c.errorNumber);
        EXPECT_TRUE(result->description.startsWith(QStringLiteral("lists.json: ")))
            << result->description.toStdString();
        EXPECT_GT(result->description.size(), QStringLiteral("lists.json: ").size());
        EXPECT_FALSE(result->targetReplaced());
        EXPECT_EQ(contentOf(path), "the old data");
        EXPECT_EQ(folderEntries(folder), QStringList{QStringLiteral("lists.json")});
    }
}

TEST(AtomicWriter, AFailedFolderFlushReportsThatTheTargetWasReplaced) {
    for (const Fail fail : {Fail::openFolder, Fail::syncFolder}) {
        const QString path = test::writeTestFile(
            QStringLiteral("store%1/lists.json").arg(static_cast<int>(fail)), "the old data");
        FailingOperations operations(fail, EIO);
        const auto result = writeFileAtomically(path, "the new data", operations);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->step, AtomicWriteStep::syncFolder);
        EXPECT_TRUE(result->targetReplaced());
        EXPECT_EQ(contentOf(path), "the new data");
        EXPECT_EQ(folderEntries(QFileInfo(path).path()), QStringList{QStringLiteral("lists.json")});
    }
    // A file system that cannot flush folders at all is no failure.
    const QString path = test::testPath(QStringLiteral("plain.json"));
    FailingOperations unsupported(Fail::syncFolder, EINVAL);
    EXPECT_EQ(writeFileAtomically(path, "data", unsupported), std::nullopt);
}

TEST(AtomicWriter, RefusesTargetsItCannotWriteBeside) {
    const auto missingFolder =
        writeFileAtomically(test::testPath(QStringLiteral("missing/lists.json")), "x");
    ASSERT_TRUE(missingFolder.has_value());
    EXPECT_EQ(missingFolder->step, AtomicWriteStep::create);
    EXPECT_EQ(missingFolder->errorNumber, ENOENT);

    // A folder at the target stays a folder.
    const QString folder = test::testPath(QStringLiteral("folder"));
    QDir().mkpath(folder + QStringLiteral("/inside"));
    const auto onFolder = writeFileAtomically(folder, "x");
    ASSERT_TRUE(onFolder.has_value());
    EXPECT_EQ(onFolder->step, AtomicWriteStep::rename);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(folderEntries(test::testFolder()), QStringList{QStringLiteral("folder")});
}

}  // namespace
}  // namespace korvane
