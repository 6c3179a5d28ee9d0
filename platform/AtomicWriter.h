#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace korvane {

// The system calls an atomic write is made of. Tests derive from it and make one step fail; the
// defaults are the POSIX calls. Each returns 0 (or the descriptor) on success and -1 with errno
// set on failure, as the calls themselves do.
class FileOperations {
public:
    virtual ~FileOperations() = default;
    // open(2) with O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC.
    virtual int createExclusive(const QByteArray& path, int mode);
    // One write(2); may write less than asked.
    virtual long write(int descriptor, const char* data, unsigned long size);
    virtual int sync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const QByteArray& from, const QByteArray& to);
    // open(2) of a folder for reading, and its fsync(2).
    virtual int openFolder(const QByteArray& path);
    virtual int syncFolder(int descriptor);
    virtual int unlink(const QByteArray& path);
};

FileOperations& systemFileOperations();

enum class AtomicWriteStep { create, write, sync, close, rename, syncFolder };

struct AtomicWriteFailure {
    AtomicWriteStep step = AtomicWriteStep::create;
    int errorNumber = 0;
    // The system's description of the error, after the target's file name.
    QString description;

    // Only a failure to flush the folder comes after the rename: the target then already holds
    // the new bytes, which may not yet be on the disk. Every earlier failure leaves the target
    // as it was and removes the temporary file again.
    bool targetReplaced() const { return step == AtomicWriteStep::syncFolder; }

    bool operator==(const AtomicWriteFailure&) const = default;
};

// Replaces the file at `path` with `bytes` so that a reader sees either the old content or the
// new, never a mixture, and a crash leaves the old file whole.
//
// The bytes go to a new file in the same folder, named "." + the target's name + "." + random
// hex + ".tmp", which is opened with O_EXCL | O_NOFOLLOW (so no existing file or planted link is
// ever written through), flushed with fsync, renamed over the target and the folder flushed.
// A symbolic link at the target is replaced by the file, never followed. A new file gets mode
// 0666 less the umask. A temporary file a crash leaves behind stays; the owner of the folder may
// find it by its name (isAtomicWriteTemporaryNameFor) and remove it.
//
// Returns nothing on success, or what failed.
std::optional<AtomicWriteFailure> writeFileAtomically(
    const QString& path, const QByteArray& bytes,
    FileOperations& operations = systemFileOperations());

// True for a name that writeFileAtomically gives its temporary files.
bool isAtomicWriteTemporaryName(const QString& fileName);

// True for exactly the names writeFileAtomically gives the temporary files of a write to a file
// named `targetName` (a name, not a path), and for no other.
bool isAtomicWriteTemporaryNameFor(const QString& fileName, const QString& targetName);

}  // namespace korvane
