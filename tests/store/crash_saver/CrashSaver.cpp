// The child of the crash test: opens the store given on the command line and saves the sample
// databases in turn until it is killed. Its parent builds the same databases to compare what
// the kills leave on disk.

#include <cstdio>

#include <QCoreApplication>

#include "platform/Preferences.h"
#include "store/Repository.h"
#include "tests/support/store/CrashSamples.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    korvane::setStandardPreferences(korvane::makeMemoryPreferences());
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_crash_saver <store folder>\n");
        return 2;
    }
    const QList<korvane::Database> databases = korvane::samples::crashDatabases();
    try {
        korvane::Repository repository(QString::fromLocal8Bit(argv[1]));
        repository.load();
        // Tells the parent that the saves begin, so its kills land in them, not in start-up.
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
        for (qsizetype turn = 0;; ++turn) {
            repository.save(databases.at(turn % databases.size()));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
