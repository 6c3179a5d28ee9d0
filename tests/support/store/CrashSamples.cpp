#include "tests/support/store/CrashSamples.h"

#include "tests/support/store/StoreSamples.h"

namespace korvane::samples {

QList<Database> crashDatabases() {
    return {database(2, 50, 11), database(4, 300, 12), database(1, 5, 13), database(3, 400, 14)};
}

}  // namespace korvane::samples
