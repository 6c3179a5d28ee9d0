#include <functional>

#include <gtest/gtest.h>

#include "RandomDatabases.h"
#include "StoreTestSupport.h"
#include "platform/UnicodeText.h"
#include "records/JsonCoding.h"
#include "store/ExactListEquality.h"
#include "store/Repository.h"
#include "tests/support/TestFolders.h"
#include "tests/support/store/StoreSamples.h"

namespace korvane {
namespace {

class IncrementalSaveTest : public test::JapaneseTest {};

QByteArray fullyEncoded(const Database& database) {
    return json::encodeDocument(database.toJson());
}

QString storeRoot() {
    return test::testPath(QStringLiteral("store"));
}

std::optional<QByteArray> currentFile() {
    return test::fileBytes(storeRoot() + QStringLiteral("/lists.json"));
}

// What a save skips for the bytes it finds equal to `lastSaved` must be sure to succeed: every
// validated database reads back from its bytes as valid, equal, and written alike again.
TEST_F(IncrementalSaveTest, EveryValidatedDatabaseReadsBackFromItsBytes) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        test::RandomDatabases random(seed);
        const Database database = random.database(4, 6);
        ASSERT_NO_THROW(database.validated()) << "seed " << seed;
        const QByteArray bytes = fullyEncoded(database);
        Database decoded;
        ASSERT_NO_THROW(decoded = Database::fromJson(json::decodeDocument(bytes)).validated())
            << "seed " << seed;
        EXPECT_EQ(decoded, database) << "seed " << seed;
        EXPECT_EQ(fullyEncoded(decoded), bytes) << "seed " << seed;
    }
}

// One change a user can make, applied to the database as the workspace does: to a copy, which
// shares every list it leaves alone with the database before.
using Edit = std::function<void(Database&, test::RandomDatabases&)>;

PhotoList* someList(Database& database, test::RandomDatabases& random) {
    return database.lists.isEmpty() ? nullptr
                                    : &database.lists[random.below(int(database.lists.size()))];
}

NameEntry* someEntry(Database& database, test::RandomDatabases& random) {
    PhotoList* list = someList(database, random);
    return list == nullptr || list->entries.isEmpty()
               ? nullptr
               : &list->entries[random.below(int(list->entries.size()))];
}

const std::vector<std::pair<const char*, Edit>> edits = {
    {"add",
     [](Database& database, test::RandomDatabases& random) {
         PhotoList* list = someList(database, random);
         if (list != nullptr && !list->sources.isEmpty()) {
             list->entries.append(random.entry(list->sources.first().id));
         } else {
             database.lists.append(random.list(5, database.clients));
         }
     }},
    {"correct",
     [](Database& database, test::RandomDatabases& random) {
         if (NameEntry* entry = someEntry(database, random)) {
             entry->name = random.name();
         }
     }},
    // Canonically the same name, so equal as a record, but written differently.
    {"recompose",
     [](Database& database, test::RandomDatabases& random) {
         if (NameEntry* entry = someEntry(database, random)) {
             const QString composed = nfc(entry->name);
             entry->name = entry->name == composed
                               ? entry->name.normalized(QString::NormalizationForm_D)
                               : composed;
         }
     }},
    {"exclude",
     [](Database& database, test::RandomDatabases& random) {
         if (NameEntry* entry = someEntry(database, random)) {
             entry->excluded = !entry->excluded;
         }
     }},
    {"confidence",
     [](Database& database, test::RandomDatabases& random) {
         if (NameEntry* entry = someEntry(database, random)) {
             entry->confidence =
                 entry->confidence == 0.0f ? std::optional<float>(-0.0f) : random.confidence();
         }
     }},
    {"remove a list",
     [](Database& database, test::RandomDatabases& random) {
         if (!database.lists.isEmpty()) {
             database.lists.removeAt(random.below(int(database.lists.size())));
         }
     }},
    {"rename a client",
     [](Database& database, test::RandomDatabases& random) {
         if (database.clients.isEmpty()) {
             return;
         }
         Client& client = database.clients[random.below(int(database.clients.size()))];
         client.name = random.text(10);
         for (PhotoList& list : database.lists) {
             if (list.clientID == client.id) {
                 list.clientName = client.name;
             }
         }
     }},
    {"archive",
     [](Database& database, test::RandomDatabases& random) {
         if (PhotoList* list = someList(database, random)) {
             list->archived = !list->archived;
         }
     }},
    {"open",
     [](Database& database, test::RandomDatabases& random) {
         if (PhotoList* list = someList(database, random)) {
             list->lastOpenedAt = random.date();
             database.activeListID = list->id;
         }
     }},
};

// Random runs of edits, saved one by one, with restarts between them (the kept bytes then come
// from the load) and databases that share nothing with the saved one (decoded anew): what is
// written is always what encoding the whole database gives.
TEST_F(IncrementalSaveTest, EverySaveWritesTheBytesOfAFullEncoding) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        test::RandomDatabases random(seed);
        auto repository = std::make_unique<Repository>(storeRoot());
        repository->load();
        Database database = random.database(6, 12);
        repository->save(database);
        for (int step = 0; step < 60; ++step) {
            const auto& [name, edit] = edits.at(random.below(int(edits.size())));
            Database next = database;
            edit(next, random);
            if (random.chance(10)) {
                next = Database::fromJson(json::decodeDocument(fullyEncoded(next)));
            }
            ASSERT_NO_THROW(repository->save(next)) << name << " seed " << seed << " step " << step;
            ASSERT_EQ(currentFile(), fullyEncoded(next))
                << name << " seed " << seed << " step " << step;
            database = next;
            if (random.chance(10)) {
                repository = std::make_unique<Repository>(storeRoot());
                database = repository->load();
            }
        }
    }
}

// The forms the join must get right at its edges: no list at all (the encoder's empty array),
// one list, lists with empty arrays of their own, and the keys that sort before and after
// "lists" at the top.
TEST_F(IncrementalSaveTest, EdgesOfTheListsArray) {
    Database empty;
    Database one = empty;
    one.lists.append(PhotoList{});
    Database several = samples::database(3, 2, 1);
    several.lists[1].entries.clear();
    several.lists[1].sources.clear();
    several.lists[1].history.clear();
    several.captureMarking = CaptureMarkingSettings{true, 3, CaptureColor::blue, false};
    several.defaultNamingRule = NamingRule{};
    Database withoutActive = several;
    withoutActive.activeListID.reset();
    Repository repository(storeRoot());
    repository.load();
    for (const Database* database : {&empty, &one, &several, &withoutActive, &one, &empty}) {
        repository.save(*database);
        EXPECT_EQ(currentFile(), fullyEncoded(*database));
    }
}

// Each field of a list and of the records inside it, changed on its own, counts as a change,
// also where the records still compare equal.
TEST_F(IncrementalSaveTest, ExactEqualityMissesNoField) {
    const PhotoList base = [] {
        PhotoList list = samples::list({QStringLiteral("_0001_0001")}, 3);
        list.entries[0].confidence = 0.0f;
        list.sources[0].records[0].confidence = 0.0f;
        list.sources[0].notices = {QStringLiteral("n")};
        list.sources[0].storedFile = QStringLiteral("A.pdf");
        list.history[0].documentName = QStringLiteral("d");
        list.history[0].collectionName = QStringLiteral("c");
        list.history[0].captureVersion = QStringLiteral("v");
        list.reference =
            RawReference{QStringLiteral("RAW"),
                         list.createdAt,
                         {ReferenceFile{QStringLiteral("a.CR3"), QStringLiteral("a")}}};
        list.legacyID = QStringLiteral("L");
        list.clientID = samples::uuid(3, 77);
        return list;
    }();
    const QString decomposed = QStringLiteral("e\u0301");
    const QDateTime later = base.createdAt.addDays(1);
    const std::vector<std::pair<const char*, std::function<void(PhotoList&)>>> changes = {
        {"id", [](PhotoList& l) { l.id = QUuid::createUuid(); }},
        {"title", [&](PhotoList& l) { l.title += decomposed; }},
        {"clientID", [](PhotoList& l) { l.clientID.reset(); }},
        {"clientName", [&](PhotoList& l) { l.clientName += decomposed; }},
        {"rule.profile", [](PhotoList& l) { l.rule.profile = NameProfile::camera; }},
        {"rule.templates", [&](PhotoList& l) { l.rule.templates += decomposed; }},
        {"rule.caseSensitive", [](PhotoList& l) { l.rule.caseSensitive = false; }},
        {"returnFormat", [](PhotoList& l) { l.returnFormat = ReturnFormat::text; }},
        {"createdAt", [&](PhotoList& l) { l.createdAt = later; }},
        {"updatedAt", [&](PhotoList& l) { l.updatedAt = later; }},
        {"lastOpenedAt", [&](PhotoList& l) { l.lastOpenedAt = later; }},
        {"archived", [](PhotoList& l) { l.archived = true; }},
        {"legacyID", [&](PhotoList& l) { *l.legacyID += decomposed; }},
        {"entry.id", [](PhotoList& l) { l.entries[0].id = QUuid::createUuid(); }},
        {"entry.name", [&](PhotoList& l) { l.entries[0].name += decomposed; }},
        {"entry.original", [&](PhotoList& l) { l.entries[0].original += decomposed; }},
        {"entry.sourceID", [](PhotoList& l) { l.entries[0].sourceID = QUuid::createUuid(); }},
        {"entry.needsReview", [](PhotoList& l) { l.entries[0].needsReview ^= true; }},
        {"entry.excluded", [](PhotoList& l) { l.entries[0].excluded ^= true; }},
        {"entry.page", [](PhotoList& l) { l.entries[0].page += 1; }},
        {"entry.confidence", [](PhotoList& l) { l.entries[0].confidence = -0.0f; }},
        {"source.id", [](PhotoList& l) { l.sources[0].id = QUuid::createUuid(); }},
        {"source.label", [&](PhotoList& l) { l.sources[0].label += decomposed; }},
        {"source.kind", [&](PhotoList& l) { l.sources[0].kind += decomposed; }},
        {"source.originalText", [&](PhotoList& l) { l.sources[0].originalText += decomposed; }},
        {"source.storedFile", [&](PhotoList& l) { *l.sources[0].storedFile += decomposed; }},
        {"source.notices", [&](PhotoList& l) { l.sources[0].notices[0] += decomposed; }},
        {"source.importedAt", [&](PhotoList& l) { l.sources[0].importedAt = later; }},
        {"record.text", [&](PhotoList& l) { l.sources[0].records[0].text += decomposed; }},
        {"record.page", [](PhotoList& l) { l.sources[0].records[0].page += 1; }},
        {"record.ocr", [](PhotoList& l) { l.sources[0].records[0].ocr ^= true; }},
        {"record.authoritative",
         [](PhotoList& l) { l.sources[0].records[0].authoritative ^= true; }},
        {"record.confidence", [](PhotoList& l) { l.sources[0].records[0].confidence = -0.0f; }},
        {"history.id", [](PhotoList& l) { l.history[0].id = QUuid::createUuid(); }},
        {"history.at", [&](PhotoList& l) { l.history[0].at = later; }},
        {"history.kind", [&](PhotoList& l) { l.history[0].kind += decomposed; }},
        {"history.names", [&](PhotoList& l) { l.history[0].names[0] += decomposed; }},
        {"history.documentName", [&](PhotoList& l) { *l.history[0].documentName += decomposed; }},
        {"history.collectionName",
         [&](PhotoList& l) { *l.history[0].collectionName += decomposed; }},
        {"history.captureVersion",
         [&](PhotoList& l) { *l.history[0].captureVersion += decomposed; }},
        {"history.note", [&](PhotoList& l) { l.history[0].note += decomposed; }},
        {"reference.folderName", [&](PhotoList& l) { l.reference->folderName += decomposed; }},
        {"reference.checkedAt", [&](PhotoList& l) { l.reference->checkedAt = later; }},
        {"reference.file.name", [&](PhotoList& l) { l.reference->files[0].name += decomposed; }},
        {"reference.file.relativePath",
         [&](PhotoList& l) { l.reference->files[0].relativePath += decomposed; }},
    };
    ASSERT_TRUE(exactlyEqual(base, PhotoList(base)));
    for (const auto& [field, change] : changes) {
        PhotoList changed = base;
        change(changed);
        EXPECT_FALSE(exactlyEqual(base, changed)) << field;
    }
    // Canonically equivalent texts: equal records, written differently. And -0 beside 0 counts
    // as a change too, whichever way the encoder writes them.
    const QString composed = QStringLiteral("\u00e9");
    PhotoList withComposed = base;
    withComposed.entries[0].name += composed;
    PhotoList withDecomposed = base;
    withDecomposed.entries[0].name += decomposed;
    EXPECT_EQ(withComposed, withDecomposed);
    EXPECT_FALSE(exactlyEqual(withComposed, withDecomposed));
    PhotoList negativeZero = base;
    negativeZero.entries[0].confidence = -0.0f;
    EXPECT_EQ(negativeZero, base);
    EXPECT_FALSE(exactlyEqual(negativeZero, base));
}

// Only the lists that changed are checked again, yet the first broken rule in the order of a
// full check is the one reported, and checks across lists see the unchanged lists too.
TEST_F(IncrementalSaveTest, ChecksOfChangedListsKeepTheirOrder) {
    const QString duplicateInList = QStringLiteral("リスト内の保存データにIDの重複があります。");
    const QString badName = QStringLiteral("保存データの名前や履歴を確認できません。");
    const QString duplicateList = QStringLiteral("保存データにIDの重複があります。");
    const QString longClient = QStringLiteral("クライアント名が長すぎます。");
    const Database saved = samples::database(4, 3, 1);
    const struct {
        const char* name;
        std::function<void(Database&)> change;
        QString message;
    } cases[] = {
        {"later list broken first",
         [&](Database& d) {
             d.lists[3].title = QString(1025, QLatin1Char('a'));
             d.lists[1].entries[1].id = d.lists[1].entries[0].id;
         },
         duplicateInList},
        {"client before lists",
         [&](Database& d) {
             d.lists[0].title = QString(1025, QLatin1Char('a'));
             d.clients[0].name = QString(1025, QLatin1Char('a'));
         },
         longClient},
        {"unchanged list twice", [&](Database& d) { d.lists.append(d.lists[2]); }, duplicateList},
        {"one changed list", [&](Database& d) { d.lists[2].history[0].names[0] = "a/b"; }, badName},
    };
    for (const auto& test : cases) {
        Repository repository(storeRoot());
        repository.load();
        repository.save(saved);
        Database next = saved;
        test.change(next);
        EXPECT_EQ(test::failureOf([&] { next.validated(); }), test.message) << test.name;
        EXPECT_EQ(test::failureOf([&] { repository.save(next); }), test.message) << test.name;
        EXPECT_EQ(currentFile(), fullyEncoded(saved)) << test.name;
    }
}

// The comparison with `lastSaved` is what finds another program's change, whatever its kind.
TEST_F(IncrementalSaveTest, OutsideChangesOfEveryKindStopTheSave) {
    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> change;
    } cases[] = {
        {"one byte, same size",
         [](QByteArray bytes) {
             const qsizetype middle = bytes.indexOf("_0001_0001");
             bytes[middle + 9] = '2';
             return bytes;
         }},
        {"one byte more", [](QByteArray bytes) { return bytes + ' '; }},
        {"one byte less", [](QByteArray bytes) { return bytes.chopped(1); }},
    };
    const Database saved = samples::database(3, 5, 1);
    for (const auto& test : cases) {
        Repository repository(storeRoot());
        repository.load();
        repository.save(saved);
        const QByteArray edited = test.change(*currentFile());
        ASSERT_NE(edited, fullyEncoded(saved)) << test.name;
        test::putFile(storeRoot() + QStringLiteral("/lists.json"), edited);
        const auto previous = test::fileBytes(storeRoot() + QStringLiteral("/lists.previous.json"));
        Database next = saved;
        next.lists[0].entries[0].excluded = true;
        EXPECT_EQ(test::failureOf([&] { repository.save(next); }), test::externalChangeMessage)
            << test.name;
        EXPECT_EQ(currentFile(), edited) << test.name;
        EXPECT_EQ(test::fileBytes(storeRoot() + QStringLiteral("/lists.previous.json")), previous)
            << test.name;
    }
}

}  // namespace
}  // namespace korvane
