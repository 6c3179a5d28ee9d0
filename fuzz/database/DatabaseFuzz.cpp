// Reads any bytes as "lists.json" would be read: decoded strictly, then validated. A document
// that passes must come back unchanged from its own written form, or a save followed by a load
// would change the user's data.

#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "platform/Preferences.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "store/Repository.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvane::setStandardPreferences(korvane::makeMemoryPreferences());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Database database;
    try {
        database = Database::fromJson(Repository::decode(bytes)).validated();
    } catch (const JsonDecodingError&) {
        return 0;
    } catch (const AppFailure&) {
        return 0;
    }
    QByteArray written;
    try {
        written = Repository::makeEncoder().encode(database.toJson());
    } catch (const JsonEncodingError&) {
        return 0;  // a value without a written form: the save refuses it
    }
    if (!(Database::fromJson(Repository::decode(written)).validated() == database)) {
        std::abort();
    }
    return 0;
}
