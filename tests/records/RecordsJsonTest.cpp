#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "records/Client.h"
#include "records/JsonCoding.h"
#include "records/PhotoList.h"

using namespace korvane;

namespace {

// A stored list with one of every nested record and every optional key, written as a person or
// an older build might have written it.
const char* const storedList = R"({
    "id": "6b1f2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
    "title": "秋の撮影",
    "clientID": "11111111-2222-4333-8444-555555555555",
    "clientName": "Studio",
    "rule": {"profile": "camera", "templates": "", "caseSensitive": false},
    "returnFormat": "document",
    "createdAt": "2024-03-01T09:30:00Z",
    "updatedAt": "2024-03-02T10:00:05+09:00",
    "lastOpenedAt": "2024-03-03T23:59:59-05:30",
    "archived": false,
    "entries": [{"id": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", "name": "_0928_0001",
                 "original": "_0928_0001", "sourceID": "0F5A3C2E-8A44-4F43-9B3A-6C2D7E1F0A11",
                 "needsReview": false, "excluded": false, "page": 1, "confidence": 0.5}],
    "sources": [{"id": "0F5A3C2E-8A44-4F43-9B3A-6C2D7E1F0A11", "label": "mail", "kind": "text",
                 "originalText": "_0928_0001", "storedFile": "a.txt",
                 "records": [{"text": "_0928_0001", "page": 1, "ocr": false,
                              "authoritative": false}],
                 "notices": [], "importedAt": "2024-03-01T09:31:00Z"}],
    "history": [{"id": "99999999-8888-4777-8666-555555555555", "at": "2024-03-04T12:00:00Z",
                 "kind": "コピー", "names": ["_0928_0001"], "note": ""}],
    "reference": {"folderName": "RAW", "checkedAt": "2024-03-05T08:00:00Z",
                  "files": [{"name": "a.CR3", "relativePath": "a.CR3"}]},
    "legacyID": "project-42"
})";

QJsonObject storedObject() {
    return QJsonDocument::fromJson(storedList).object();
}

// Replaces (or, with an undefined value, removes) the value at a path such as
// "sources/0/records/0/authoritative".
QJsonValue changed(const QJsonValue& value, QStringList path, const QJsonValue& replacement) {
    if (path.isEmpty()) {
        return replacement;
    }
    const QString step = path.takeFirst();
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        const qsizetype index = step.toLongLong();
        if (path.isEmpty() && replacement.isUndefined()) {
            array.removeAt(index);
        } else {
            array[index] = changed(array.at(index), path, replacement);
        }
        return array;
    }
    QJsonObject object = value.toObject();
    if (path.isEmpty() && replacement.isUndefined()) {
        object.remove(step);
    } else {
        object[step] = changed(object.value(step), path, replacement);
    }
    return object;
}

QJsonObject storedWith(const char* path, const QJsonValue& replacement) {
    return changed(storedObject(), QString::fromLatin1(path).split(u'/'), replacement).toObject();
}

const QJsonValue removed = QJsonValue(QJsonValue::Undefined);

}  // namespace

TEST(RecordsJson, StoredListReads) {
    const PhotoList list = PhotoList::fromJson(storedObject());
    EXPECT_EQ(list.rule.profile, NameProfile::camera);
    EXPECT_EQ(json::uuidText(list.id), QStringLiteral("6B1F2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    EXPECT_EQ(list.updatedAt, QDateTime(QDate(2024, 3, 2), QTime(1, 0, 5), Qt::UTC));
    EXPECT_EQ(list.lastOpenedAt, QDateTime(QDate(2024, 3, 4), QTime(5, 29, 59), Qt::UTC));
    EXPECT_EQ(list.entries.value(0).confidence, 0.5f);
    EXPECT_EQ(list.sources.value(0).records.value(0).confidence, std::nullopt);

    // Written back: upper-case ids, UTC dates, and nothing but the record's own keys.
    const QJsonObject written = list.toJson();
    EXPECT_EQ(written.value("id"), QStringLiteral("6B1F2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    EXPECT_EQ(written.value("lastOpenedAt"), QStringLiteral("2024-03-04T05:29:59Z"));
    EXPECT_EQ(written.keys(), storedObject().keys());
    EXPECT_EQ(PhotoList::fromJson(written), list);
}

TEST(RecordsJson, AbsentNullAndUnknownKeys) {
    struct Case {
        const char* path;
        QJsonValue value;
    };
    const Case cases[] = {
        {"clientID", removed},
        {"clientID", QJsonValue::Null},
        {"reference", removed},
        {"reference", QJsonValue::Null},
        {"legacyID", QJsonValue::Null},
        {"entries/0/confidence", QJsonValue::Null},
        {"sources/0/storedFile", removed},
        {"history/0/documentName", QJsonValue::Null},
        {"favourite", true},
        {"rule/colour", QStringLiteral("red")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PhotoList list = PhotoList::fromJson(storedWith(c.path, c.value));
        const QJsonObject written = list.toJson();
        const QString key = QString::fromLatin1(c.path).section(u'/', -1);
        EXPECT_FALSE(QJsonDocument(written).toJson().contains(key.toUtf8() + '"'))
            << "the key is written back";
    }
    const PhotoList bare = PhotoList::fromJson(
        changed(changed(changed(storedObject(), {"clientID"}, removed), {"reference"}, removed),
                {"legacyID"}, removed)
            .toObject());
    EXPECT_FALSE(bare.clientID || bare.reference || bare.legacyID);
    const QJsonObject written = bare.toJson();
    EXPECT_FALSE(written.contains("clientID") || written.contains("reference") ||
                 written.contains("legacyID"));
}

TEST(RecordsJson, UnreadableDocuments) {
    using Kind = JsonDecodingError::Kind;
    struct Case {
        const char* path;
        QJsonValue value;
        Kind kind;
        const char* reported;
    };
    const Case cases[] = {
        {"title", removed, Kind::missingValue, "title"},
        {"title", QJsonValue::Null, Kind::missingValue, "title"},
        {"archived", QStringLiteral("false"), Kind::wrongValue, "archived"},
        {"archived", 0, Kind::wrongValue, "archived"},
        {"entries", QJsonObject(), Kind::wrongValue, "entries"},
        {"entries/0", QJsonValue::Null, Kind::missingValue, "entries[0]"},
        {"entries/0/page", 1.5, Kind::wrongValue, "entries[0].page"},
        {"entries/0/page", QStringLiteral("1"), Kind::wrongValue, "entries[0].page"},
        {"entries/0/confidence", QStringLiteral("0.5"), Kind::wrongValue, "entries[0].confidence"},
        {"entries/0/confidence", 1e300, Kind::wrongValue, "entries[0].confidence"},
        {"sources/0/records/0/authoritative", removed, Kind::missingValue,
         "sources[0].records[0].authoritative"},
        {"history/0/names", QJsonArray{QStringLiteral("a"), 5}, Kind::wrongValue,
         "history[0].names[1]"},
        {"reference/files", removed, Kind::missingValue, "reference.files"},
        {"rule/profile", QStringLiteral("extension"), Kind::wrongValue, "rule.profile"},
        {"rule/profile", QStringLiteral("Date"), Kind::wrongValue, "rule.profile"},
        {"returnFormat", QStringLiteral("pdf"), Kind::wrongValue, "returnFormat"},
        {"id", QStringLiteral("{6B1F2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"), Kind::wrongValue, "id"},
        {"id", QStringLiteral("6B1F2C3D4E5F4A6B8C7D9E0F1A2B3C4D"), Kind::wrongValue, "id"},
        {"id", QStringLiteral("6B1F2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4G"), Kind::wrongValue, "id"},
        {"clientID", QStringLiteral("client-1"), Kind::wrongValue, "clientID"},
        {"createdAt", QStringLiteral("2024-03-01T09:30:00.5Z"), Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("2024-03-01"), Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("2024-03-01T09:30:00"), Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("2024-03-01 09:30:00Z"), Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("2024-02-30T09:30:00Z"), Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("2024-03-01T24:00:00Z"), Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("2024-03-01T09:30:00+0900"), Kind::wrongValue, "createdAt"},
        {"createdAt", 1709285400, Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("9999-12-31T23:00:00-05:00"), Kind::wrongValue, "createdAt"},
        {"createdAt", QStringLiteral("2024-03-01t09:30:00z"), Kind::wrongValue, "createdAt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            PhotoList::fromJson(storedWith(c.path, c.value));
            ADD_FAILURE() << "read";
        } catch (const JsonDecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.path(), QString::fromLatin1(c.reported));
            EXPECT_TRUE(error.description().contains(error.path()));
        }
    }
}

TEST(RecordsJson, WholeNumbersReadAsIntegers) {
    for (const QByteArray& page : {QByteArray("1.0"), QByteArray("1e0"), QByteArray("1")}) {
        const QJsonObject entry =
            QJsonDocument::fromJson("{\"text\": \"a\", \"page\": " + page +
                                    ", \"ocr\": false, \"authoritative\": true}")
                .object();
        EXPECT_EQ(TextRecord::fromJson(entry).page, 1) << page.constData();
    }
    const QJsonObject large =
        QJsonDocument::fromJson(
            R"({"text": "a", "page": 9007199254740993, "ocr": true, "authoritative": true})")
            .object();
    EXPECT_EQ(TextRecord::fromJson(large).page, 9007199254740993LL);
}

TEST(RecordsJson, DocumentsThatAreNoObject) {
    for (const QByteArray& bytes :
         {QByteArray(""), QByteArray("{\"a\": 1"), QByteArray("[]"), QByteArray("\"text\"")}) {
        SCOPED_TRACE(bytes.constData());
        try {
            json::decodeDocument(bytes);
            ADD_FAILURE() << "decoded";
        } catch (const JsonDecodingError& error) {
            EXPECT_EQ(error.kind(), JsonDecodingError::Kind::notJson);
            EXPECT_FALSE(error.description().isEmpty());
        }
    }
}

TEST(RecordsJson, DatesAreWrittenInWholeUtcSeconds) {
    const QDateTime fraction(QDate(2024, 3, 1), QTime(9, 30, 0, 999), Qt::OffsetFromUTC, 3600);
    EXPECT_EQ(json::dateText(fraction), QStringLiteral("2024-03-01T08:30:00Z"));

    // A moment with a fraction does not come back equal: the stored form has whole seconds.
    RawReference reference{.folderName = QStringLiteral("RAW"), .checkedAt = fraction, .files = {}};
    const RawReference back = RawReference::fromJson(reference.toJson());
    EXPECT_NE(back, reference);
    reference.checkedAt = reference.checkedAt.addMSecs(-999);
    EXPECT_EQ(back, reference);

    // Nothing is written that could not be read back.
    for (const QDateTime& date : {QDateTime(), QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
                                  QDateTime(QDate(0, 12, 31), QTime(0, 0), Qt::UTC)}) {
        EXPECT_THROW(json::dateText(date), JsonEncodingError);
    }
}

TEST(RecordsJson, NonFiniteConfidenceFailsTheWrite) {
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        const NameEntry entry{.name = QStringLiteral("a"),
                              .original = QStringLiteral("a"),
                              .sourceID = QUuid::createUuid(),
                              .confidence = bad};
        EXPECT_THROW(entry.toJson(), JsonEncodingError);
        const TextRecord record{.text = QStringLiteral("a"), .confidence = bad};
        EXPECT_THROW(record.toJson(), JsonEncodingError);
    }
    // The shortest form of the float is stored, and reads back to the same float.
    const NameEntry entry{.name = QStringLiteral("a"),
                          .original = QStringLiteral("a"),
                          .sourceID = QUuid::createUuid(),
                          .confidence = 0.9f};
    EXPECT_EQ(QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact).count("0.9,"), 1);
    EXPECT_EQ(NameEntry::fromJson(entry.toJson()), entry);
}

TEST(RecordsJson, Base64IsStrict) {
    struct Case {
        const char* text;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {"", QByteArray()},           {"QUJD", QByteArray("ABC")}, {"QUI=", QByteArray("AB")},
        {"QUJD!!RA==", std::nullopt}, {"QUI", std::nullopt},       {" QUI=", std::nullopt},
        {"QU\nI=", std::nullopt},     {"QUJD-_==", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json::bytesFromBase64(QString::fromLatin1(c.text)), c.bytes);
    }
    EXPECT_EQ(json::bytesFromBase64(QStringLiteral("ＱＵＪＤ")), std::nullopt);
    const QByteArray binary("\x00\xff\x10\x80", 4);
    EXPECT_EQ(json::readBytes(json::bytesValue(binary)), binary);
}
