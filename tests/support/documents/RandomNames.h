#pragma once

#include <random>

#include <QString>

namespace korvane::test {

// A file name of the date rule ("_MMDD_NNNN") with a random day and serial.
QString randomDateName(std::mt19937& random);

}  // namespace korvane::test
