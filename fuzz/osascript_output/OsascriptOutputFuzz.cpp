// What osascript prints carries names and ids that came from outside, so both readers must take
// any bytes without crashing, and a value they accept must answer every accessor.

#include <cstddef>
#include <cstdint>

#include "platform/OsascriptAnswer.h"
#include "platform/OsascriptError.h"

namespace {

void touch(const korvane::ScriptValue& value, int depth) {
    (void)value.stringValue();
    (void)value.booleanValue();
    (void)value.int32Value();
    (void)value.descriptorType();
    // Outside the list there is nothing.
    if (!value.item(0).isAbsent() || !value.item(value.numberOfItems() + 1).isAbsent()) {
        __builtin_trap();
    }
    if (depth > 64) {
        return;
    }
    for (int index = 1; index <= value.numberOfItems(); ++index) {
        touch(value.item(index), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<korvane::ScriptValue> value = korvane::parseOsascriptAnswer(bytes)) {
        touch(*value, 0);
    }
    (void)korvane::parseOsascriptError(bytes);
    return 0;
}
