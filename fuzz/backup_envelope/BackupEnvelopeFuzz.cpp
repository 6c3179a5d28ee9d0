// Runs every check a backup restore makes before it writes anything. A backup that passes
// names only stored files that are safe to create inside "Sources".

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
    try {
        const BackupEnvelope envelope = Repository::readBackup(bytes);
        for (auto file = envelope.attachments.begin(); file != envelope.attachments.end(); ++file) {
            if (file.key().contains(QLatin1Char('/')) || file.key().startsWith(QLatin1Char('.'))) {
                std::abort();
            }
        }
    } catch (const JsonDecodingError&) {
    } catch (const AppFailure&) {
    }
    return 0;
}
