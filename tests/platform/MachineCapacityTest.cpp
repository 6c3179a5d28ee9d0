#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include <QMap>

#include "platform/MachineCapacity.h"
#include "tests/support/TestFolders.h"

namespace korvane {

void PrintTo(const GroupMemory& group, std::ostream* out) {
    *out << "{limit " << group.limit << ", usage " << group.usage << ", reclaimable "
         << group.reclaimable << "}";
}

namespace {

constexpr qint64 gib = qint64{1024} * 1024 * 1024;

struct GroupTreeCase {
    const char* what;
    // Files of the tree, by their path from its root.
    QMap<QString, QByteArray> files;
    std::vector<GroupMemory> groups;
};

TEST(MachineCapacity, MemoryGroupsAreReadFromEitherVersionOfTheGroupFiles) {
    const QByteArray unifiedMount =
        "30 25 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";
    const QByteArray hybridMounts =
        "36 27 0:32 / /sys/fs/cgroup rw - tmpfs tmpfs rw,mode=755\n"
        "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
        "41 36 0:37 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
        "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
    const GroupTreeCase cases[] = {
        {"version 2: the limit of a group above this process's own",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"proc/self/mountinfo", unifiedMount},
          {"sys/fs/cgroup/user.slice/app.scope/memory.max", "max\n"},
          {"sys/fs/cgroup/user.slice/app.scope/memory.current", "104857600\n"},
          {"sys/fs/cgroup/user.slice/memory.max", "8589934592\n"},
          {"sys/fs/cgroup/user.slice/memory.current", "1073741824\n"},
          {"sys/fs/cgroup/user.slice/memory.stat",
           "anon 400000\nfile 900000000\ninactive_file 536870912\n"}},
         {{8 * gib, gib, gib / 2}}},
        {"version 2: every limited group on the way up",
         {{"proc/self/cgroup", "0::/a/b\n"},
          {"proc/self/mountinfo", unifiedMount},
          {"sys/fs/cgroup/a/b/memory.max", "3221225472\n"},
          {"sys/fs/cgroup/a/b/memory.current", "1073741824\n"},
          {"sys/fs/cgroup/a/memory.max", "2147483648\n"},
          {"sys/fs/cgroup/a/memory.current", "1073741824\n"}},
         {{3 * gib, gib, 0}, {2 * gib, gib, 0}}},
        {"version 2 in a container: the group is the mount's root",
         {{"proc/self/cgroup", "0::/\n"},
          {"proc/self/mountinfo",
           "30 25 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cgroup/memory.max", "4294967296\n"},
          {"sys/fs/cgroup/memory.current", "2147483648\n"}},
         {{4 * gib, 2 * gib, 0}}},
        {"version 1: the lower of the group's own and its hierarchical limit",
         {{"proc/self/cgroup", "4:memory:/box/inner\n1:name=systemd:/\n0::/\n"},
          {"proc/self/mountinfo", hybridMounts},
          {"sys/fs/cgroup/memory/box/inner/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/fs/cgroup/memory/box/inner/memory.usage_in_bytes", "2147483648\n"},
          {"sys/fs/cgroup/memory/box/inner/memory.stat",
           "cache 5000\nhierarchical_memory_limit 6442450944\ntotal_inactive_file 1000\n"}},
         {{6 * gib, 2 * gib, 1000}}},
        {"version 1 seen from a container: the mount's root is the group",
         {{"proc/self/cgroup", "9:cpu,memory:/docker/abc\n"},
          {"proc/self/mountinfo",
           "40 36 0:36 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,cpu,memory\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", "1073741824\n"},
          {"sys/fs/cgroup/memory/memory.usage_in_bytes", "0\n"}},
         {{gib, 0, 0}}},
        {"a group above the namespace's root is read as the mount's root",
         {{"proc/self/cgroup", "0::/../../elsewhere\n"},
          {"proc/self/mountinfo", unifiedMount},
          {"sys/fs/cgroup/memory.max", "1073741824\n"},
          {"sys/elsewhere/memory.max", "1024\n"}},
         {{gib, 0, 0}}},
        {"no group files",
         {{"proc/self/cgroup", "0::/\n"}, {"proc/self/mountinfo", unifiedMount}},
         {}},
    };
    int tree = 0;
    for (const GroupTreeCase& treeCase : cases) {
        const QString root = test::testPath(QStringLiteral("tree%1").arg(++tree));
        for (auto file = treeCase.files.begin(); file != treeCase.files.end(); ++file) {
            test::writeTestFile(QStringLiteral("tree%1/").arg(tree) + file.key(), file.value());
        }
        EXPECT_EQ(memoryGroupsUnder(root), treeCase.groups) << treeCase.what;
    }
}

TEST(MachineCapacity, KillsForMemoryAreReadFromTheProcesssOwnGroup) {
    const QByteArray unifiedMount = "30 25 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";
    const struct {
        const char* what;
        QMap<QString, QByteArray> files;
        QString counter;  // from the tree's root
        std::optional<qint64> kills;
    } cases[] = {
        {"version 2: the group's own events",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"proc/self/mountinfo", unifiedMount},
          {"sys/fs/cgroup/user.slice/app.scope/memory.events", "oom 3\noom_kill 2\n"},
          {"sys/fs/cgroup/user.slice/memory.events", "oom 9\noom_kill 9\n"}},
         "/sys/fs/cgroup/user.slice/app.scope/memory.events",
         2},
        {"version 1: the memory controller's out-of-memory control",
         {{"proc/self/cgroup", "4:memory:/box\n0::/\n"},
          {"proc/self/mountinfo",
           "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
           "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cgroup/memory/box/memory.oom_control",
           "oom_kill_disable 0\nunder_oom 0\noom_kill 1\n"}},
         "/sys/fs/cgroup/memory/box/memory.oom_control",
         1},
        {"a group that counts nothing",
         {{"proc/self/cgroup", "0::/\n"}, {"proc/self/mountinfo", unifiedMount}},
         "",
         std::nullopt},
    };
    int tree = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("kills%1").arg(++tree);
        for (auto file = c.files.begin(); file != c.files.end(); ++file) {
            test::writeTestFile(name + QLatin1Char('/') + file.key(), file.value());
        }
        const QString root = test::testPath(name);
        const QString counter = memoryKillCounterUnder(root);
        EXPECT_EQ(counter, c.counter.isEmpty() ? QString() : root + c.counter) << c.what;
        EXPECT_EQ(memoryKills(counter), c.kills) << c.what;
    }
}

}  // namespace
}  // namespace korvane
