#include "tests/support/store/StoreSamples.h"

#include <QTimeZone>

namespace korvane::samples {

QUuid uuid(int seed, int counter) {
    return QUuid(static_cast<uint>(seed), 0x1234, 0x5678, 0x9a, 0xbc, 0xde, 0xf0,
                 static_cast<uchar>(counter >> 24), static_cast<uchar>(counter >> 16),
                 static_cast<uchar>(counter >> 8), static_cast<uchar>(counter));
}

namespace {

QDateTime fixedDate(int seed, int offset) {
    return QDateTime(QDate(2024, 5, 1), QTime(9, 0), QTimeZone::utc())
        .addSecs(static_cast<qint64>(seed) * 3600 + offset);
}

PhotoList makeList(const QStringList& names, int seed, int listIndex) {
    int counter = listIndex * 1'000'000;
    PhotoList list;
    list.id = uuid(seed, counter++);
    list.title = QStringLiteral("リスト %1-%2").arg(seed).arg(listIndex);
    list.clientName = QStringLiteral("標準");
    list.createdAt = fixedDate(seed, listIndex);
    list.updatedAt = fixedDate(seed, listIndex + 1);
    list.lastOpenedAt = fixedDate(seed, listIndex + 2);

    SelectionSource source;
    source.id = uuid(seed, counter++);
    source.label = QStringLiteral("selects.pdf");
    source.kind = QStringLiteral("pdf");
    source.importedAt = fixedDate(seed, listIndex + 3);
    for (int index = 0; index < names.size(); ++index) {
        TextRecord record;
        record.text = names.at(index) + QStringLiteral(".JPG");
        record.page = 1 + index / 100;
        record.ocr = index % 3 == 0;
        record.confidence = record.ocr ? std::optional<float>(0.5f) : std::nullopt;
        source.records.append(record);
    }
    source.originalText = names.join(QLatin1Char('\n'));
    list.sources.append(source);

    for (int index = 0; index < names.size(); ++index) {
        NameEntry entry;
        entry.id = uuid(seed, counter++);
        entry.name = names.at(index);
        entry.original = names.at(index) + QStringLiteral(".JPG");
        entry.sourceID = source.id;
        entry.needsReview = index % 7 == 0;
        entry.page = 1 + index / 100;
        entry.confidence = index % 3 == 0 ? std::optional<float>(0.75f) : std::nullopt;
        list.entries.append(entry);
    }

    ListHistory item;
    item.id = uuid(seed, counter++);
    item.at = fixedDate(seed, listIndex + 4);
    item.kind = QStringLiteral("Capture Oneで選択");
    item.names = names.mid(0, 50);
    item.documentName = QStringLiteral("Session");
    item.note = QStringLiteral("note %1").arg(seed);
    list.history.append(item);
    return list;
}

QStringList entryNames(int count, int listIndex) {
    QStringList names;
    names.reserve(count);
    for (int index = 0; index < count; ++index) {
        names.append(QStringLiteral("_%1_%2")
                         .arg(listIndex % 10000, 4, 10, QLatin1Char('0'))
                         .arg(index % 10000, 4, 10, QLatin1Char('0')));
    }
    return names;
}

}  // namespace

Database database(int lists, int entriesPerList, int seed) {
    Database database;
    Client client;
    client.id = uuid(seed, 999'999'999);
    client.name = QStringLiteral("標準");
    database.clients.append(client);
    for (int listIndex = 0; listIndex < lists; ++listIndex) {
        database.lists.append(makeList(entryNames(entriesPerList, listIndex), seed, listIndex));
    }
    if (!database.lists.isEmpty()) {
        database.activeListID = database.lists.first().id;
    }
    return database;
}

PhotoList list(const QStringList& names, int seed) {
    return makeList(names, seed, 0);
}

Database largeDatabase(int seed, int lists) {
    Database large = database(lists, 1000, seed);
    for (PhotoList& list : large.lists) {
        list.sources[0].records.resize(100);
    }
    return large;
}

}  // namespace korvane::samples
