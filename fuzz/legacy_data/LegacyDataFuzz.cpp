// Feeds any bytes as the former product's "案件と設定.json" to the import, in a folder of its
// own with a store beside it. Whatever the import returns must pass the store's validation or
// be refused by it, and what passes can be written; it must never crash or write outside the
// store.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/Preferences.h"
#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "store/LegacyImport.h"
#include "store/Repository.h"

namespace {

struct Folders {
    QTemporaryDir base;
    QString former;
    std::unique_ptr<korvane::Repository> repository;
};

Folders& folders() {
    static Folders folders;
    return folders;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvane::setStandardPreferences(korvane::makeMemoryPreferences());
    Folders& state = folders();
    state.former = state.base.path() + QStringLiteral("/former");
    QDir().mkpath(state.former);
    QFile kept(state.former + QStringLiteral("/kept.pdf"));
    if (kept.open(QIODevice::WriteOnly)) {
        kept.write("%PDF-1.4");
    }
    state.repository =
        std::make_unique<korvane::Repository>(state.base.path() + QStringLiteral("/store"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    Folders& state = folders();
    QFile file(state.former + QStringLiteral("/案件と設定.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    try {
        const LegacyImportResult result =
            importLegacyData(QUrl::fromLocalFile(state.former), *state.repository, Database{});
        Database database;
        database.clients = result.clients;
        database.lists = result.lists;
        try {
            database.validated();
        } catch (const AppFailure&) {
            return 0;  // refused by the save, as an over-long title would be
        }
        // What the import makes and the validation lets through can always be written.
        Repository::makeEncoder().encode(database.toJson());
    } catch (const AppFailure&) {
    } catch (const JsonDecodingError&) {
    } catch (const SystemError&) {
    }
    return 0;
}
