#pragma once

#include <QJsonObject>

#include "resources/InformationFile.h"

namespace korvane::test {

// An information file in memory, changeable between two reads.
class MemoryInformationSource final : public InformationSource {
public:
    QJsonObject values;
    QJsonValue value(const QString& key) const override { return values.value(key); }
};

}  // namespace korvane::test
