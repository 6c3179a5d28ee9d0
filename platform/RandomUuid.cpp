#include "platform/RandomUuid.h"

#include <array>

#include <QRandomGenerator>

namespace korvane {

QUuid makeRandomUuid() {
    std::array<quint64, 2> random{};
    QRandomGenerator::global()->fillRange(random.data(), random.size());
    std::array<char, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(random[i / 8] >> (8 * (i % 8)));
    }
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // the standard variant
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace korvane
