/*
 * Checks how many reader processes the import runs side by side: one for each physical core it may
 * use, no more than one for each 2 GiB of usable memory, and at least one. The helpers build a
 * MachineCapacity by hand, and a table of cases feeds it to readerCountFor. Two further tests fill
 * the capacity from control-group files in a test folder and from the real machine.
 */
#include <gtest/gtest.h>

#include "import/reader/ReaderSettings.h"
#include "platform/MachineCapacity.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

constexpr qint64 gib = qint64{1024} * 1024 * 1024;

// Each processor's core as the kernel names it: `threads` hardware threads a core, siblings
// numbered one after the other.
std::vector<QByteArray> cores(int count, int threads) {
    std::vector<QByteArray> result;
    for (int core = 0; core < count; ++core) {
        const QByteArray siblings = threads == 1
                                        ? QByteArray::number(core * threads)
                                        : QByteArray::number(core * threads) + '-' +
                                              QByteArray::number(core * threads + threads - 1);
        // An entry's index is its processor's number, so a core's string goes in once for each of
        // its threads: cores(8, 2) gives "0-1", "0-1", "2-3", "2-3" and so on up to "14-15", 16
        // entries.
        result.insert(result.end(), static_cast<std::size_t>(threads), siblings);
    }
    return result;
}

std::vector<int> processors(int first, int count) {
    std::vector<int> result;
    for (int cpu = first; cpu < first + count; ++cpu) {
        result.push_back(cpu);
    }
    return result;
}

struct PoolCase {
    const char* what;
    MachineCapacity capacity;
    int readers;
};

TEST(ReaderPoolSize, OneReaderPerAllowedCoreThatMemoryHolds) {
    const std::vector<QByteArray> eightCoresTwoThreads = cores(8, 2);
    const std::vector<QByteArray> thirtyTwoCores = cores(32, 1);
    // Memory is divided by 2 GiB and rounded down, so 9 GiB free gives 4. A group offers its limit
    // less what it uses, with the file cache counted as free: 10 - (5 - 3) = 8 GiB gives 4. Of
    // nested groups the smallest rest counts: 16 - 2 = 14 against 9 - 1 = 8 gives 4. A rest below
    // zero still leaves one reader.
    const PoolCase cases[] = {
        {"hardware threads share a core",
         {eightCoresTwoThreads, processors(0, 16), 64 * gib, {}},
         8},
        {"two siblings allowed: one core", {eightCoresTwoThreads, {0, 1}, 64 * gib, {}}, 1},
        {"one thread of each of three cores", {eightCoresTwoThreads, {0, 3, 4}, 64 * gib, {}}, 3},
        {"no cap at eight", {thirtyTwoCores, processors(0, 32), 128 * gib, {}}, 32},
        {"an affinity of the later cores", {thirtyTwoCores, processors(20, 12), 128 * gib, {}}, 12},
        {"a processor the kernel says nothing of is a core",
         {{"0-1", "0-1", ""}, {0, 1, 2}, 64 * gib, {}},
         2},
        {"a processor beyond the known ones is a core",
         {{"0-1", "0-1"}, {0, 1, 5}, 64 * gib, {}},
         2},
        {"2 GiB a reader of what the system has free",
         {thirtyTwoCores, processors(0, 32), 9 * gib, {}},
         4},
        {"too little memory still reads", {thirtyTwoCores, processors(0, 32), gib, {}}, 1},
        {"memory that cannot be read still reads", {thirtyTwoCores, processors(0, 32), 0, {}}, 1},
        {"a control group's limit",
         {thirtyTwoCores, processors(0, 32), 64 * gib, {{6 * gib, 0, 0}}},
         3},
        {"what the group already uses, but not its file cache",
         {thirtyTwoCores, processors(0, 32), 64 * gib, {{10 * gib, 5 * gib, 3 * gib}}},
         4},
        {"the tightest of nested groups",
         {thirtyTwoCores, processors(0, 32), 64 * gib, {{16 * gib, 2 * gib, 0}, {9 * gib, gib, 0}}},
         4},
        {"a group over its limit still reads",
         {thirtyTwoCores, processors(0, 32), 64 * gib, {{4 * gib, 5 * gib, 0}}},
         1},
        {"a group without a limit of its own",
         {thirtyTwoCores, processors(0, 32), 20 * gib, {{9223372036854771712, 3 * gib, 0}}},
         10},
        {"cores bound the pool before memory",
         {eightCoresTwoThreads, processors(0, 16), 64 * gib, {{32 * gib, 0, 0}}},
         8},
    };
    for (const PoolCase& poolCase : cases) {
        EXPECT_EQ(ImportService::readerCountFor(poolCase.capacity), poolCase.readers)
            << poolCase.what;
    }
}

// A container of 400 MB on a large machine: the group's files decide, not MemAvailable.
TEST(ReaderPoolSize, AContainersGroupFilesBoundThePool) {
    test::writeTestFile("box/proc/self/cgroup", "0::/\n");
    test::writeTestFile("box/proc/self/mountinfo",
                        "30 25 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n");
    test::writeTestFile("box/sys/fs/cgroup/memory.max", "419430400\n");
    test::writeTestFile("box/sys/fs/cgroup/memory.current", "104857600\n");
    // The 64 GiB free would carry 32 readers, but the group has 300 of its 400 MiB left, not one
    // whole share of 2 GiB, so the minimum of one reader applies.
    MachineCapacity capacity{cores(32, 1), processors(0, 32), 64 * gib, {}};
    capacity.memoryGroups = memoryGroupsUnder(test::testPath("box"));
    EXPECT_EQ(ImportService::readerCountFor(capacity), 1);

    test::writeTestFile("box/sys/fs/cgroup/memory.max", "6442450944\n");
    // The capacity holds the numbers read earlier, so the groups are read again after the limit
    // file has changed.
    capacity.memoryGroups = memoryGroupsUnder(test::testPath("box"));
    EXPECT_EQ(ImportService::readerCountFor(capacity), 2) << "6 GiB less 100 MiB in use";
}

TEST(ReaderPoolSize, ThisMachineIsMeasured) {
    const MachineCapacity capacity = thisMachineCapacity();
    EXPECT_FALSE(capacity.affinity.empty());
    EXPECT_GT(capacity.availableMemory, 0);
    // Cores and free memory differ between machines and moments, so the count is held between
    // bounds instead of compared with a number.
    EXPECT_GE(ImportService::readerCountForThisMachine(), 1);
    EXPECT_LE(ImportService::readerCountForThisMachine(), physicalCores(capacity));
}

}  // namespace
}  // namespace korvane
