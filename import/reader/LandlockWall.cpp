#include "import/reader/LandlockWall.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QFile>

#include "platform/Descriptor.h"
#include "platform/SystemError.h"

namespace korvane::reader {

namespace {

// Rights newer than the kernel headers the build may have.
constexpr std::uint64_t accessTruncate = 1ULL << 14;       // version 3
constexpr std::uint64_t accessIoctlDevice = 1ULL << 15;    // version 5
constexpr std::uint64_t bindTcp = 1ULL << 0;               // version 4
constexpr std::uint64_t connectTcp = 1ULL << 1;            // version 4
constexpr std::uint64_t scopeAbstractSockets = 1ULL << 0;  // version 6
constexpr std::uint64_t scopeSignals = 1ULL << 1;          // version 6

constexpr std::uint64_t readFile = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t readFolder = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;

// The ruleset's attributes as of version 6; an older kernel takes the longer form as long as
// what it does not know is zero.
struct RulesetAttributes {
    std::uint64_t handledFileAccess = 0;
    std::uint64_t handledNetworkAccess = 0;
    std::uint64_t scoped = 0;
};

// Every file-system right the kernel's version knows, so that none is left unhandled, and so
// allowed.
std::uint64_t fileSystemRights(int version) {
    std::uint64_t rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
    if (version >= 2) {
        rights |= LANDLOCK_ACCESS_FS_REFER;
    }
    if (version >= 3) {
        rights |= accessTruncate;
    }
    if (version >= 5) {
        rights |= accessIoctlDevice;
    }
    return rights;
}

int landlockVersion(QString* missing) {
    const long version =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version > 0) {
        return static_cast<int>(version);
    }
    *missing = errno == EOPNOTSUPP ? QStringLiteral("Landlock is switched off in this kernel")
                                   : QStringLiteral("the kernel has no Landlock");
    return 0;
}

// Grants reading below one path; a path that is not there is left out.
bool allowReading(int ruleset, const QString& path, QString* refusal) {
    const Descriptor place(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC));
    struct stat status {};
    if (place.get() < 0 || ::fstat(place.get(), &status) != 0) {
        return true;
    }
    landlock_path_beneath_attr rule{};
    rule.allowed_access = S_ISDIR(status.st_mode) ? readFolder : readFile;
    rule.parent_fd = place.get();
    if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) != 0) {
        *refusal = QStringLiteral("Landlock refused reading %1: %2")
                       .arg(path, systemErrorDescription(errno));
        return false;
    }
    return true;
}

WallLayer refused(const QString& reason) {
    return {WallLayer::State::refused, reason};
}

}  // namespace

LandlockWall enterLandlock(const QStringList& readablePaths) {
    LandlockWall wall;
    QString missing;
    wall.version = landlockVersion(&missing);
    if (wall.version == 0) {
        wall.files = wall.tcp = wall.scopes = {WallLayer::State::notInKernel, missing};
        return wall;
    }
    RulesetAttributes attributes;
    attributes.handledFileAccess = fileSystemRights(wall.version);
    if (wall.version >= 4) {
        attributes.handledNetworkAccess = bindTcp | connectTcp;
    }
    if (wall.version >= 6) {
        attributes.scoped = scopeAbstractSockets | scopeSignals;
    }
    const Descriptor ruleset(static_cast<int>(
        ::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0)));
    if (ruleset.get() < 0) {
        wall.files = wall.tcp = wall.scopes = refused(
            QStringLiteral("Landlock refused the ruleset: %1").arg(systemErrorDescription(errno)));
        return wall;
    }
    QString refusal;
    for (const QString& path : readablePaths) {
        if (!allowReading(ruleset.get(), path, &refusal)) {
            wall.files = wall.tcp = wall.scopes = refused(refusal);
            return wall;
        }
    }
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0) {
        wall.files = wall.tcp = wall.scopes =
            refused(QStringLiteral("Landlock refused to restrict the process: %1")
                        .arg(systemErrorDescription(errno)));
        return wall;
    }
    const QString version = QString::number(wall.version);
    wall.files = {WallLayer::State::inPlace, {}};
    wall.tcp = wall.version >= 4
                   ? WallLayer{WallLayer::State::inPlace, {}}
                   : WallLayer{WallLayer::State::notInKernel,
                               QStringLiteral("Landlock %1 has no network rules").arg(version)};
    wall.scopes = wall.version >= 6
                      ? WallLayer{WallLayer::State::inPlace, {}}
                      : WallLayer{WallLayer::State::notInKernel,
                                  QStringLiteral("Landlock %1 has no scopes").arg(version)};
    return wall;
}

}  // namespace korvane::reader
