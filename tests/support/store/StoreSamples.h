#pragma once

#include <QString>

#include "store/Database.h"

namespace korvane::samples {

// A valid database whose every value is fixed by its arguments (ids, whole-second dates,
// floats that survive the JSON form), so another process can build the same one and a value
// read back from disk compares equal to it. Each list has one source with text records, the
// given number of entries and one history item.
Database database(int lists, int entriesPerList, int seed);

// The large store of the benchmarks: by default 100 lists of 1,000 entries, each list with its
// source (a text record per ten names, as a PDF's lines hold several names) and its history.
Database largeDatabase(int seed, int lists = 100);

// One list with one source and the given entry names; ids fixed by the seed.
PhotoList list(const QStringList& names, int seed);

// A fixed id derived from a seed and a counter.
QUuid uuid(int seed, int counter);

}  // namespace korvane::samples
