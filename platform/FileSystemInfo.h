#pragma once

#include <memory>

#include <QString>

namespace korvane {

// Answers whether a folder lies on a local volume, so that nothing meant to stay put is saved
// onto a network or synchronised mount.
class FileSystemInfo {
public:
    virtual ~FileSystemInfo() = default;
    // False for network file systems and for a folder it cannot answer for.
    virtual bool isLocalFolder(const QString& path) const = 0;
};

// Reads the mount table of this process (/proc/self/mountinfo).
std::shared_ptr<FileSystemInfo> makeMountTableFileSystemInfo();

// A path field of mountinfo as written: mountinfo escapes space, tab, newline and backslash
// in paths as three octal digits.
QString unescapeMountPath(const QString& field);

// The file-system type of the mount that holds `path`, from mountinfo text ("ext4",
// "fuse.sshfs"...); empty when no mount holds it. `path` must be absolute and canonical.
QString mountTypeForPath(const QString& mountInfo, const QString& path);

// True for the types that are served over a network or synchronised from elsewhere.
bool isNetworkFileSystemType(const QString& type);

}  // namespace korvane
