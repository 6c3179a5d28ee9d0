#pragma once

#include <chrono>

#include <QString>

namespace korvane {
struct MachineCapacity;
}

namespace korvane::ImportService {

// How the import runs its reader processes.
struct ReaderSettings {
    // The absolute path of the reader executable; never looked up on PATH.
    QString readerPath;
    // How many readers run side by side; 0 for what this machine affords.
    int readers = 0;
    // Opening a PDF (page count, locked and page-limit checks), in wall time.
    std::chrono::milliseconds openDeadline{std::chrono::seconds(60)};
    // Each page or image: whichever comes first, the reader's processor time or wall time.
    std::chrono::milliseconds pageProcessorDeadline{std::chrono::seconds(120)};
    std::chrono::milliseconds pageWallDeadline{std::chrono::seconds(300)};
    // The tree the control group files are read from, laid out as the root file system; empty
    // for the system's own.
    QString controlGroupRoot;
};

// The most memory a reader's data may take, and so what the pool counts of the free memory for
// each reader it runs.
inline constexpr qint64 readerDataLimit = qint64{2} * 1024 * 1024 * 1024;

// One reader per physical core among the processors this process may run on, and no more than
// the memory left free, by the system and by the process's control groups, holds at 2 GiB a
// reader; at least 1.
int readerCountFor(const MachineCapacity& capacity);
int readerCountForThisMachine();

}  // namespace korvane::ImportService
