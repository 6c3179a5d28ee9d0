#include "tests/support/documents/RandomNames.h"

namespace korvane::test {

QString randomDateName(std::mt19937& random) {
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> day(1, 28);
    std::uniform_int_distribution<int> serial(1, 9999);
    return QStringLiteral("_%1%2_%3")
        .arg(month(random), 2, 10, QLatin1Char('0'))
        .arg(day(random), 2, 10, QLatin1Char('0'))
        .arg(serial(random), 4, 10, QLatin1Char('0'));
}

}  // namespace korvane::test
