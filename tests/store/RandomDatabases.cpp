#include "RandomDatabases.h"

#include <QTimeZone>

namespace korvane::test {

namespace {

// Pieces texts are made of; each is one character as a user sees it, some of several UTF-16
// units (a letter and its combining accent, a surrogate pair).
const QStringList storablePieces = {
    QStringLiteral("a"),      QStringLiteral("Z"),       QStringLiteral("_"),
    QStringLiteral("0"),      QStringLiteral("9"),       QStringLiteral("."),
    QStringLiteral(" "),      QStringLiteral("\""),      QStringLiteral("写"),
    QStringLiteral("ア"),     QStringLiteral("é"),       QStringLiteral("e\u0301"),
    QStringLiteral("\u00c5"), QStringLiteral("A\u030a"), QStringLiteral("😀"),
    QStringLiteral("\u2028"), QStringLiteral("\u2029"),  QStringLiteral("＃"),
    QStringLiteral("<"),      QStringLiteral("&"),
};
const QStringList otherPieces = {
    QStringLiteral("/"),      QStringLiteral("\\"),     QStringLiteral("\n"),
    QStringLiteral("\t"),     QStringLiteral("\r"),     QStringLiteral("\u0001"),
    QStringLiteral("\u007f"), QStringLiteral("\u200b"),
};

}  // namespace

QString RandomDatabases::drawn(int longest, bool storable) {
    const int length = below(longest + 1);
    QString result;
    for (int index = 0; index < length; ++index) {
        if (!storable && chance(15)) {
            result += otherPieces.at(below(int(otherPieces.size())));
        } else {
            result += storablePieces.at(below(int(storablePieces.size())));
        }
    }
    return result;
}

QString RandomDatabases::name() {
    return QStringLiteral("_") + drawn(12, true);
}

QString RandomDatabases::text(int longest) {
    return drawn(longest, false);
}

std::optional<float> RandomDatabases::confidence() {
    switch (below(6)) {
        case 0:
            return std::nullopt;
        case 1:
            return 0.0f;
        case 2:
            return -0.0f;
        case 3:
            return 0.1f;
        case 4:
            return 1.0f;
        default:
            return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
    }
}

QDateTime RandomDatabases::date() {
    const qint64 seconds = std::uniform_int_distribution<qint64>(0, 4'000'000'000)(m_random);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return chance(20) ? utc.toTimeZone(QTimeZone(9 * 3600)) : utc;
}

NameEntry RandomDatabases::entry(const QUuid& sourceID) {
    NameEntry entry;
    entry.name = name();
    entry.original = text(16);
    entry.sourceID = sourceID;
    entry.needsReview = chance(30);
    entry.excluded = chance(10);
    entry.page = chance(80) ? below(200) : std::numeric_limits<qint64>::max() - below(3);
    entry.confidence = confidence();
    return entry;
}

PhotoList RandomDatabases::list(int mostEntries, const QList<Client>& clients) {
    PhotoList list;
    list.title = text(20);
    if (!clients.isEmpty() && chance(70)) {
        const Client& client = clients.at(below(int(clients.size())));
        list.clientID = client.id;
        list.clientName = client.name;
    } else {
        list.clientName = text(8);
    }
    list.rule.profile = static_cast<NameProfile>(below(4));
    list.rule.templates =
        list.rule.profile == NameProfile::custom ? QStringLiteral("_####_####") : text(10);
    list.rule.caseSensitive = chance(50);
    list.returnFormat = static_cast<ReturnFormat>(below(3));
    list.createdAt = date();
    list.updatedAt = date();
    list.lastOpenedAt = date();
    list.archived = chance(20);
    const int sources = below(3);
    for (int index = 0; index < sources; ++index) {
        SelectionSource source;
        source.label = text(12);
        source.kind = QStringLiteral("pdf");
        source.originalText = text(40);
        if (chance(50)) {
            source.storedFile = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                QStringLiteral(".pdf");
        }
        const int records = below(4);
        for (int record = 0; record < records; ++record) {
            source.records.append(
                TextRecord{text(16), below(5), chance(50), chance(20), confidence()});
        }
        if (chance(30)) {
            source.notices.append(text(20));
        }
        source.importedAt = date();
        list.sources.append(source);
    }
    if (!list.sources.isEmpty()) {
        const int entries = below(mostEntries + 1);
        for (int index = 0; index < entries; ++index) {
            list.entries.append(entry(list.sources.at(below(int(list.sources.size()))).id));
        }
    }
    const int history = below(3);
    for (int index = 0; index < history; ++index) {
        ListHistory item;
        item.at = date();
        item.kind = text(10);
        for (int count = below(3); count > 0; --count) {
            item.names.append(name());
        }
        if (chance(50)) {
            item.documentName = text(8);
            item.collectionName = text(8);
            item.captureVersion = QStringLiteral("16.4");
        }
        item.note = text(30);
        list.history.append(item);
    }
    if (chance(30)) {
        RawReference reference;
        reference.folderName = text(8);
        reference.checkedAt = date();
        for (int count = below(3); count > 0; --count) {
            reference.files.append(ReferenceFile{name() + QStringLiteral(".CR3"), text(12)});
        }
        list.reference = reference;
    }
    if (chance(20)) {
        list.legacyID = text(8);
    }
    return list;
}

Database RandomDatabases::database(int mostLists, int mostEntries) {
    Database database;
    for (int count = below(4); count > 0; --count) {
        Client client;
        client.name = text(10);
        client.rule.caseSensitive = chance(50);
        client.returnFormat = static_cast<ReturnFormat>(below(3));
        database.clients.append(client);
    }
    for (int count = below(mostLists + 1); count > 0; --count) {
        database.lists.append(list(mostEntries, database.clients));
    }
    if (chance(40)) {
        database.captureMarking =
            CaptureMarkingSettings{true, 1 + below(5), CaptureColor::red, chance(50)};
    }
    if (chance(30)) {
        database.defaultNamingRule = NamingRule{NameProfile::camera, text(6), false};
    }
    if (!database.lists.isEmpty() && chance(80)) {
        database.activeListID = database.lists.at(below(int(database.lists.size()))).id;
    } else if (chance(50)) {
        database.activeListID = QUuid::createUuid();
    }
    return database;
}

}  // namespace korvane::test
