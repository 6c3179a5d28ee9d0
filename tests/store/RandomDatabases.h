#pragma once

#include <random>

#include <QString>

#include "store/Database.h"

namespace korvane::test {

// Valid databases drawn at random, with the texts and values that are hardest to write and read
// back: Japanese, combining marks beside precomposed letters, characters outside the BMP,
// quotes, backslashes, slashes, line and paragraph separators, control characters where the
// rules allow them, 0 and -0, floats without a short decimal form, dates in other zones, empty
// arrays and absent optional values.
class RandomDatabases {
public:
    explicit RandomDatabases(unsigned seed) : m_random(seed) {}

    Database database(int mostLists, int mostEntries);
    PhotoList list(int mostEntries, const QList<Client>& clients);
    NameEntry entry(const QUuid& sourceID);

    // A storable name: not empty, no slash, backslash or control character.
    QString name();
    // Any text, control characters included.
    QString text(int longest);
    std::optional<float> confidence();
    QDateTime date();

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }
    std::mt19937& engine() { return m_random; }

private:
    QString drawn(int longest, bool storable);

    std::mt19937 m_random;
};

}  // namespace korvane::test
