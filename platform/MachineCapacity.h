#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

namespace korvane {

// The memory of one control group, in bytes, as its own files give it.
struct GroupMemory {
    qint64 limit = 0;
    qint64 usage = 0;
    // File pages the kernel drops before it refuses the group memory; they are part of `usage`.
    qint64 reclaimable = 0;

    friend bool operator==(const GroupMemory&, const GroupMemory&) = default;
};

// What bounds the work this process can run side by side.
struct MachineCapacity {
    // The core of each logical processor, by processor number, named by the processors that
    // share it (the kernel's list of hardware-thread siblings); empty where the kernel says
    // nothing, and such a processor counts as a core of its own.
    std::vector<QByteArray> processorCores;
    // The processors this process may run on.
    std::vector<int> affinity;
    // The system's MemAvailable; 0 when it cannot be read.
    qint64 availableMemory = 0;
    // This process's memory control group and those above it that set a limit.
    std::vector<GroupMemory> memoryGroups;
};

// The cores among the processors of the affinity, at least 1.
int physicalCores(const MachineCapacity& capacity);
// What the system and every control group above this process leave free, whichever is least.
qint64 usableMemory(const MachineCapacity& capacity);

// Reads this machine and this process.
MachineCapacity thisMachineCapacity();

// The memory control groups of this process with their limits, read from a tree laid out as the
// root file system (root is empty for the system's own): its /proc/self/cgroup and
// /proc/self/mountinfo, and the group files under the cgroup mounts, version 2 or version 1.
// A version 2 group whose limit is "max" is left out.
std::vector<GroupMemory> memoryGroupsUnder(const QString& root);

// The file that counts the processes of this process's memory control group that the kernel
// killed for memory ("oom_kill" of memory.events, or of memory.oom_control in version 1), in
// the same tree; empty when there is none to read.
QString memoryKillCounterUnder(const QString& root);
// That count now; none when it cannot be read.
std::optional<qint64> memoryKills(const QString& counterFile);

}  // namespace korvane
