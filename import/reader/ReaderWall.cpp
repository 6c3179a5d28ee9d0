#include "import/reader/ReaderWall.h"

#include <cerrno>

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QLibraryInfo>

#include "import/reader/SyscallKillList.h"
#include "platform/SystemError.h"

namespace korvane::reader {

namespace {

// The folders of a search-path variable; empty and relative entries (which mean the working
// folder) are left out.
QStringList searchPath(const char* variable) {
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder)) {
            folders.append(folder);
        }
    }
    return folders;
}

QStringList readablePaths(const ReaderNeeds& needs) {
    QStringList paths = {
        // What the dynamic loader reads for a library loaded late.
        QStringLiteral("/etc/ld.so.cache"), QStringLiteral("/lib"), QStringLiteral("/lib64"),
        QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib64"), QStringLiteral("/usr/local/lib"),
        // Where the PDF renderer looks for the fonts a PDF does not embed; it opens each font
        // file only when a page uses it.
        QStringLiteral("/usr/share/fonts"), QStringLiteral("/usr/local/share/fonts"),
        QStringLiteral("/usr/share/X11/fonts")};
    paths += searchPath("LD_LIBRARY_PATH");
    paths += searchPath("QT_PLUGIN_PATH");
    paths += QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (needs.recognition) {
        const QString models = qEnvironmentVariable("TESSDATA_PREFIX");
        paths += QDir::isAbsolutePath(models) ? models : QStringLiteral("/usr/share/tesseract-ocr");
    }
    return paths;
}

WallLayer setNoNewPrivileges() {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
        return {WallLayer::State::inPlace, {}};
    }
    return {WallLayer::State::refused,
            QStringLiteral("no_new_privs was refused: %1").arg(systemErrorDescription(errno))};
}

}  // namespace

QStringList ReaderWall::reasons(bool refusedOnly) const {
    QStringList reasons;
    for (const WallLayer* layer :
         {&noNewPrivileges, &landlock.files, &landlock.tcp, &landlock.scopes, &syscallFilter}) {
        const bool counted = refusedOnly ? layer->state == WallLayer::State::refused
                                         : layer->state != WallLayer::State::inPlace;
        if (counted && !reasons.contains(layer->reason)) {
            reasons.append(layer->reason);
        }
    }
    return reasons;
}

void closeInheritedDescriptors() {
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) {
        return;
    }
    // Kernels before 5.9.
    const long last = ::sysconf(_SC_OPEN_MAX);
    for (long descriptor = 3; descriptor < last; ++descriptor) {
        ::close(static_cast<int>(descriptor));
    }
}

ReaderWall enterReaderWall(const ReaderNeeds& needs) {
    warmUpReader(needs);
    ReaderWall wall;
    wall.noNewPrivileges = setNoNewPrivileges();
    if (wall.noNewPrivileges.state != WallLayer::State::inPlace) {
        // Both layers need it.
        wall.landlock.files = wall.landlock.tcp = wall.landlock.scopes = wall.syscallFilter =
            wall.noNewPrivileges;
        return wall;
    }
    wall.landlock = enterLandlock(readablePaths(needs));
    wall.syscallFilter = installSyscallKillList();
    return wall;
}

}  // namespace korvane::reader
