/*
 * Measures what this process may use: its processors, the physical cores behind them, the
 * available memory and the memory limits of its control groups. thisMachineCapacity takes the
 * readings, while physicalCores and usableMemory reduce a filled MachineCapacity to one number
 * without asking the system. The group functions put a root folder before every path they read;
 * the empty root means the running system. Both the limits and the kill counter find their folders
 * through forEachMemoryHierarchy, so they agree on which groups are the process's own. A reading
 * that fails becomes zero, empty or absent instead of an error.
 */
#include "platform/MachineCapacity.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>

#include <sched.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/FileSystemInfo.h"

namespace korvane {

namespace {

// Files under /proc and /sys report no size, so they are read to their end rather than to it.
QByteArray fileText(const QString& path) {
    // A file that cannot be opened reads as empty text, in which the parsers then find no number.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Nothing for a missing file or for text that is not a whole number, such as "max".
std::optional<qint64> fileNumber(const QString& path) {
    bool ok = false;
    const qint64 value = fileText(path).trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The value of `key` in a file of "key value" lines, such as memory.stat or meminfo.
std::optional<qint64> keyedNumber(const QByteArray& text, const QByteArray& key) {
    // Runs of blanks are folded first, so padded columns split cleanly. The key must equal the
    // whole first field: "inactive_file" does not match a "total_inactive_file" line. The first
    // line with the key decides, even when its value is no number.
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields.at(0) == key) {
            bool ok = false;
            const qint64 value = fields.at(1).toLongLong(&ok);
            return ok ? std::optional(value) : std::nullopt;
        }
    }
    return std::nullopt;
}

// meminfo gives kibibytes ("MemAvailable:   123456 kB").
qint64 availableMemoryBytes() {
    // A missing entry gives 0, which makes usableMemory answer 0 as well.
    return keyedNumber(fileText(QStringLiteral("/proc/meminfo")), "MemAvailable:").value_or(0) *
           1024;
}

// The processor numbers this process may run on, in ascending order; empty when the system does
// not tell.
std::vector<int> processAffinity() {
    // The set grows until it holds every processor the kernel knows.
    for (int processors = 1024; processors <= 1 << 20; processors *= 2) {
        cpu_set_t* set = CPU_ALLOC(processors);
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, set);
        if (::sched_getaffinity(0, size, set) == 0) {
            std::vector<int> allowed;
            for (int cpu = 0; cpu < processors; ++cpu) {
                if (CPU_ISSET_S(cpu, size, set)) {
                    allowed.push_back(cpu);
                }
            }
            CPU_FREE(set);
            return allowed;
        }
        CPU_FREE(set);
        // EINVAL means the set was smaller than the kernel's own mask, so a doubled one is tried.
        // Another error would not change with the size.
        if (errno != EINVAL) {
            break;
        }
    }
    return {};
}

// The list of hardware threads sharing a core serves as the core's identity. If processors 0 and 8
// share one, both read "0,8", so equal texts mean the same core.
QByteArray processorCore(int cpu) {
    const QString topology = QStringLiteral("/sys/devices/system/cpu/cpu%1/topology/").arg(cpu);
    // core_cpus_list is the newer name of thread_siblings_list.
    for (const char* file : {"core_cpus_list", "thread_siblings_list"}) {
        const QByteArray siblings = fileText(topology + QLatin1String(file)).trimmed();
        if (!siblings.isEmpty()) {
            return siblings;
        }
    }
    return {};
}

// One line of /proc/self/mountinfo, the fields the group files need.
struct Mount {
    // The folder of the hierarchy that appears at `point`; "/" when the whole hierarchy is
    // mounted.
    QString root;
    QString point;
    QString type;
    // For version 1 these name the controllers of the hierarchy, "memory" among them.
    QStringList superOptions;
};

std::vector<Mount> cgroupMounts(const QString& mountInfo) {
    std::vector<Mount> mounts;
    for (const QString& line : mountInfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '));
        const qsizetype separator = fields.indexOf(QStringLiteral("-"));
        // After the "-" come type, source and super options, so three more fields must exist. The
        // prefix lets both "cgroup" and "cgroup2" through.
        if (separator < 6 || separator + 3 >= fields.size() ||
            !fields.at(separator + 1).startsWith(QStringLiteral("cgroup"))) {
            continue;
        }
        mounts.push_back({unescapeMountPath(fields.at(3)), unescapeMountPath(fields.at(4)),
                          fields.at(separator + 1),
                          fields.at(separator + 3).split(QLatin1Char(','))});
    }
    return mounts;
}

// The folder of the group `path` (as /proc/self/cgroup gives it) under a mount of its
// hierarchy. A group outside the mount's root, as a container sees its host's (or one given as
// "/.." from below another namespace's root), is taken to be the mount's root.
QString groupFolder(const QString& root, const Mount& mount, const QString& path) {
    QString relative = path;
    if (mount.root != QStringLiteral("/")) {
        // With the mount root "/box/ab", the path "/box/ab/app" becomes "/app", while "/box/abc"
        // lies outside and becomes empty.
        relative = path == mount.root || path.startsWith(mount.root + QLatin1Char('/'))
                       ? path.mid(mount.root.size())
                       : QString();
    }
    const QString top = QDir::cleanPath(root + mount.point);
    const QString folder = QDir::cleanPath(top + QLatin1Char('/') + relative);
    // Cleaning resolves "..", so "/../x" under "/sys/fs/cgroup" would end at "/sys/fs/x"; such a
    // result falls back to the mount point.
    return folder == top || folder.startsWith(top + QLatin1Char('/')) ? folder : top;
}

// Version 2: every group from this process's own up to the mount's root may set memory.max.
void addUnifiedGroups(const QString& root, const Mount& mount, const QString& path,
                      std::vector<GroupMemory>& groups) {
    const QString top = QDir::cleanPath(root + mount.point);
    QString folder = groupFolder(root, mount, path);
    for (;;) {
        const QByteArray limit = fileText(folder + QStringLiteral("/memory.max")).trimmed();
        bool ok = false;
        const qint64 bytes = limit.toLongLong(&ok);
        // An unlimited group says "max", which is no number, and adds no entry. The climb goes on
        // regardless, since a parent may still set a limit.
        if (ok) {
            const QByteArray stat = fileText(folder + QStringLiteral("/memory.stat"));
            groups.push_back({bytes,
                              fileNumber(folder + QStringLiteral("/memory.current")).value_or(0),
                              keyedNumber(stat, "inactive_file").value_or(0)});
        }
        // groupFolder returns the top or a folder below it, and each round drops one name, so the
        // climb reaches the top and ends there. From "a/b" it visits b, a and the top.
        if (folder.size() <= top.size()) {
            return;
        }
        folder = QDir::cleanPath(folder + QStringLiteral("/.."));
    }
}

// Version 1: the group's own files; the lowest limit above it is its hierarchical limit.
void addMemoryControllerGroup(const QString& root, const Mount& mount, const QString& path,
                              std::vector<GroupMemory>& groups) {
    const QString folder = groupFolder(root, mount, path);
    const std::optional<qint64> limit =
        fileNumber(folder + QStringLiteral("/memory.limit_in_bytes"));
    if (!limit) {
        return;
    }
    const QByteArray stat = fileText(folder + QStringLiteral("/memory.stat"));
    // One entry covers the ancestors too, so nothing climbs here. The "total_" figure includes
    // child groups, as the usage does, so the two can be subtracted. Without a hierarchical limit
    // the group's own stands.
    groups.push_back(
        {std::min(*limit, keyedNumber(stat, "hierarchical_memory_limit").value_or(*limit)),
         fileNumber(folder + QStringLiteral("/memory.usage_in_bytes")).value_or(0),
         keyedNumber(stat, "total_inactive_file").value_or(0)});
}

// Calls `visit` with each mount that holds this process's memory groups (version 2, or the
// version 1 memory controller) and the process's group path in it, read from
// /proc/self/cgroup: lines "hierarchy:controllers:path", version 2 being hierarchy 0 with no
// controllers.
void forEachMemoryHierarchy(const QString& root,
                            const std::function<void(const Mount&, const QString&)>& visit) {
    const std::vector<Mount> mounts =
        cgroupMounts(QString::fromUtf8(fileText(root + QStringLiteral("/proc/self/mountinfo"))));
    for (const QString& line :
         QString::fromUtf8(fileText(root + QStringLiteral("/proc/self/cgroup")))
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first two colons separate fields; the path may hold more. "0::/user.slice"
        // gives no controllers and the path "/user.slice".
        const qsizetype first = line.indexOf(QLatin1Char(':'));
        const qsizetype second = line.indexOf(QLatin1Char(':'), first + 1);
        if (first < 0 || second < 0) {
            continue;
        }
        // Empty parts must be skipped: the version 2 line would otherwise yield a list with one
        // empty name and fail the isEmpty test below.
        const QStringList controllers =
            line.mid(first + 1, second - first - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QString path = line.mid(second + 1);
        for (const Mount& mount : mounts) {
            if ((controllers.isEmpty() && mount.type == QStringLiteral("cgroup2")) ||
                (controllers.contains(QStringLiteral("memory")) &&
                 mount.type == QStringLiteral("cgroup") &&
                 mount.superOptions.contains(QStringLiteral("memory")))) {
                visit(mount, path);
                // A hierarchy mounted twice is visited once per line, so its groups are not listed
                // twice.
                break;
            }
        }
    }
}

}  // namespace

// Counts distinct core texts: processors 0, 1 and 8 with "0,8", "1,9" and "0,8" make 2 cores. A
// processor whose core is unknown counts as a core of its own, and the answer is at least 1 even
// for an empty affinity.
int physicalCores(const MachineCapacity& capacity) {
    std::set<QByteArray> cores;
    int alone = 0;
    for (const int cpu : capacity.affinity) {
        const QByteArray core =
            cpu >= 0 && static_cast<std::size_t>(cpu) < capacity.processorCores.size()
                ? capacity.processorCores[static_cast<std::size_t>(cpu)]
                : QByteArray();
        if (core.isEmpty()) {
            ++alone;
        } else {
            cores.insert(core);
        }
    }
    return std::max(1, alone + static_cast<int>(cores.size()));
}

qint64 usableMemory(const MachineCapacity& capacity) {
    qint64 usable = capacity.availableMemory;
    for (const GroupMemory& group : capacity.memoryGroups) {
        // Inactive file cache can be dropped under pressure, so it does not count as held. With
        // limit 1000, usage 800 and reclaimable 300, 500 are held and 500 remain. A group over its
        // limit leaves 0, and the tightest of all groups and the machine's available memory
        // decides.
        const qint64 held =
            std::max<qint64>(0, group.usage - std::max<qint64>(0, group.reclaimable));
        usable = std::min(usable, std::max<qint64>(0, group.limit - held));
    }
    return usable;
}

MachineCapacity thisMachineCapacity() {
    MachineCapacity capacity;
    capacity.affinity = processAffinity();
    // Without an affinity, the online processors are taken to be numbered from 0 upwards.
    if (capacity.affinity.empty()) {
        for (long cpu = 0; cpu < ::sysconf(_SC_NPROCESSORS_ONLN); ++cpu) {
            capacity.affinity.push_back(static_cast<int>(cpu));
        }
    }
    // The cores are indexed by processor number, not by place in the affinity, as physicalCores
    // looks them up. Processors 2 and 5 give six entries, of which 0, 1, 3 and 4 stay empty.
    for (const int cpu : capacity.affinity) {
        if (static_cast<std::size_t>(cpu) >= capacity.processorCores.size()) {
            capacity.processorCores.resize(static_cast<std::size_t>(cpu) + 1);
        }
        capacity.processorCores[static_cast<std::size_t>(cpu)] = processorCore(cpu);
    }
    capacity.availableMemory = availableMemoryBytes();
    capacity.memoryGroups = memoryGroupsUnder(QString());
    return capacity;
}

std::vector<GroupMemory> memoryGroupsUnder(const QString& root) {
    std::vector<GroupMemory> groups;
    forEachMemoryHierarchy(root, [&](const Mount& mount, const QString& path) {
        // The walk passes on only cgroup2 mounts and version 1 memory mounts, so the other branch
        // is always version 1.
        if (mount.type == QStringLiteral("cgroup2")) {
            addUnifiedGroups(root, mount, path, groups);
        } else {
            addMemoryControllerGroup(root, mount, path, groups);
        }
    });
    return groups;
}

QString memoryKillCounterUnder(const QString& root) {
    QString counter;
    forEachMemoryHierarchy(root, [&](const Mount& mount, const QString& path) {
        const QString folder = groupFolder(root, mount, path);
        const QString file = folder + (mount.type == QStringLiteral("cgroup2")
                                           ? QStringLiteral("/memory.events")
                                           : QStringLiteral("/memory.oom_control"));
        // This asks whether the file has a counter at all; a count of 0 qualifies. The first such
        // file is kept, and the result is empty when there is none.
        if (counter.isEmpty() && memoryKills(file)) {
            counter = file;
        }
    });
    return counter;
}

// The whole-key match matters here: memory.oom_control also has an "oom_kill_disable" line, which
// must not be taken for the count. Nothing is returned when the file cannot be read or has no such
// line.
std::optional<qint64> memoryKills(const QString& counterFile) {
    return keyedNumber(fileText(counterFile), "oom_kill");
}

}  // namespace korvane
