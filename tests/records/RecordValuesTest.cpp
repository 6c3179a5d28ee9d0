#include <limits>

#include <gtest/gtest.h>

#include "platform/Clock.h"

#include "platform/Preferences.h"
#include "records/AppFailure.h"
#include "records/Client.h"
#include "records/NameRow.h"
#include "records/PhotoList.h"
#include "resources/Resources.h"

using namespace korvane;

namespace {

void useLanguage(const char* code) {
    standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                    QString::fromLatin1(code));
}

const QString precomposed = QStringLiteral("Caf\u00e9");
const QString decomposed = QStringLiteral("Cafe\u0301");

}  // namespace

TEST(RecordValues, NewRecordsTakeTheirDefaults) {
    useLanguage("ja");
    // Stamps are whole seconds, as they are stored.
    const QDateTime before = wholeSeconds(QDateTime::currentDateTimeUtc());
    const PhotoList list;
    const QDateTime after = QDateTime::currentDateTimeUtc();

    EXPECT_FALSE(list.id.isNull());
    EXPECT_EQ(list.title, QStringLiteral("新しいリスト"));
    EXPECT_EQ(list.clientName, QStringLiteral("標準"));
    EXPECT_EQ(list.rule, (NamingRule{NameProfile::date, QStringLiteral("_####_####"), true}));
    EXPECT_EQ(list.returnFormat, ReturnFormat::jpeg);
    for (const QDateTime& date : {list.createdAt, list.updatedAt, list.lastOpenedAt}) {
        EXPECT_TRUE(before <= date && date <= after);
        EXPECT_EQ(date.time().msec(), 0);
    }
    EXPECT_FALSE(list.archived);
    EXPECT_TRUE(list.entries.isEmpty() && list.sources.isEmpty() && list.history.isEmpty());
    EXPECT_FALSE(list.clientID || list.reference || list.legacyID);

    const Client client;
    EXPECT_EQ(client.name, QStringLiteral("新しいクライアント"));
    EXPECT_EQ(client.rule, NamingRule{});
    EXPECT_EQ(client.returnFormat, ReturnFormat::jpeg);

    // Every new record with an identity gets a fresh one; the dated ones are stamped now.
    EXPECT_NE(PhotoList{}.id, list.id);
    EXPECT_NE(Client{}.id, client.id);
    EXPECT_NE(NameEntry{}.id, NameEntry{}.id);
    EXPECT_NE(SelectionSource{}.id, SelectionSource{}.id);
    EXPECT_NE(ListHistory{}.id, ListHistory{}.id);
    for (const QDateTime& date :
         {SelectionSource{}.importedAt, ListHistory{}.at, RawReference{}.checkedAt}) {
        EXPECT_TRUE(before <= date && date <= QDateTime::currentDateTimeUtc());
    }
}

TEST(RecordValues, LocalisedDefaultsAreFixedWhenMade) {
    // Other tests of this program point the table elsewhere.
    resetEnglishTableForTesting(resourcePath(QStringLiteral("English.json")));
    useLanguage("en");
    const Client english;
    const PhotoList englishList;
    useLanguage("ja");
    EXPECT_EQ(english.name, QStringLiteral("New Client"));
    EXPECT_EQ(englishList.title, QStringLiteral("New List"));
    EXPECT_EQ(englishList.clientName, QStringLiteral("Standard"));
    EXPECT_EQ(Client{}.name, QStringLiteral("新しいクライアント"));
}

TEST(RecordValues, EqualityComparesEveryFieldWithCanonicalText) {
    const Client client{.id = QUuid::createUuid(),
                        .name = precomposed,
                        .rule = NamingRule{.profile = NameProfile::custom,
                                           .templates = precomposed + QStringLiteral("_####"),
                                           .caseSensitive = true},
                        .returnFormat = ReturnFormat::text};
    Client same = client;
    same.name = decomposed;
    same.rule.templates = decomposed + QStringLiteral("_####");
    EXPECT_EQ(same, client);

    const std::function<void(Client&)> differences[] = {
        [](Client& c) { c.id = QUuid::createUuid(); },
        [](Client& c) { c.name = QStringLiteral("café"); },
        [](Client& c) { c.rule.caseSensitive = false; },
        [](Client& c) { c.rule.profile = NameProfile::camera; },
        [](Client& c) { c.returnFormat = ReturnFormat::jpeg; },
    };
    for (const auto& change : differences) {
        Client other = client;
        change(other);
        EXPECT_NE(other, client);
    }

    // Order counts in arrays; an absent optional differs from a present one; NaN equals nothing.
    ListHistory item{.kind = QStringLiteral("コピー"),
                     .names = {QStringLiteral("a"), QStringLiteral("b")},
                     .documentName = std::nullopt,
                     .collectionName = std::nullopt,
                     .captureVersion = std::nullopt,
                     .note = {}};
    ListHistory reordered = item;
    reordered.names = {QStringLiteral("b"), QStringLiteral("a")};
    EXPECT_NE(reordered, item);
    ListHistory withDocument = item;
    withDocument.documentName = QString();
    EXPECT_NE(withDocument, item);

    const TextRecord record{.text = precomposed,
                            .page = 1,
                            .ocr = true,
                            .authoritative = false,
                            .confidence = std::numeric_limits<float>::quiet_NaN()};
    EXPECT_NE(record, record);

    const QUuid entry = QUuid::createUuid();
    const NameRow row{.id = entry,
                      .name = precomposed,
                      .entryIDs = {entry},
                      .sourceIDs = {QUuid::createUuid()},
                      .needsReview = true};
    NameRow rowCopy = row;
    rowCopy.name = decomposed;
    EXPECT_EQ(rowCopy, row);
    rowCopy.needsReview = false;
    EXPECT_NE(rowCopy, row);
}

TEST(RecordValues, RemovingASourceTakesOutTheEntriesItGave) {
    PhotoList list;
    SelectionSource kept;
    SelectionSource removed;
    list.sources = {kept, removed};
    NameEntry fromKept;
    fromKept.sourceID = kept.id;
    NameEntry fromRemoved;
    fromRemoved.sourceID = removed.id;
    NameEntry excludedFromRemoved = fromRemoved;
    excludedFromRemoved.id = QUuid::createUuid();
    excludedFromRemoved.excluded = true;
    list.entries = {fromRemoved, fromKept, excludedFromRemoved};

    PhotoList unknown = list;
    unknown.removeSource(QUuid::createUuid());
    EXPECT_EQ(unknown, list);

    list.removeSource(removed.id);
    EXPECT_EQ(list.sources, QList<SelectionSource>{kept});
    EXPECT_EQ(list.entries, QList<NameEntry>{fromKept});
}

TEST(RecordValues, EnumerationTexts) {
    for (NameProfile profile : {NameProfile::date, NameProfile::camera, NameProfile::custom,
                                NameProfile::extensionOnly}) {
        EXPECT_EQ(nameProfileFromText(textValue(profile)), profile);
    }
    for (ReturnFormat format : allReturnFormats()) {
        EXPECT_EQ(returnFormatFromText(textValue(format)), format);
    }
    for (const char* outside : {"extension", "Date", "", " date", "pdf", "JPEG"}) {
        EXPECT_EQ(nameProfileFromText(QString::fromLatin1(outside)), std::nullopt) << outside;
        EXPECT_EQ(returnFormatFromText(QString::fromLatin1(outside)), std::nullopt) << outside;
    }
    EXPECT_EQ(offeredNameProfiles(), (QList<NameProfile>{NameProfile::date, NameProfile::custom}));
    EXPECT_EQ(allReturnFormats(), (QList<ReturnFormat>{ReturnFormat::jpeg, ReturnFormat::text,
                                                       ReturnFormat::document}));

    useLanguage("ja");
    EXPECT_EQ(label(NameProfile::date), QStringLiteral("標準（_日付4桁_4桁連番）"));
    for (NameProfile other :
         {NameProfile::camera, NameProfile::custom, NameProfile::extensionOnly}) {
        EXPECT_EQ(label(other), QStringLiteral("カスタム形式"));
    }
}

TEST(RecordValues, AppFailureShowsItsTextUnchanged) {
    const QString text = QStringLiteral("保存データにIDの重複があります。");
    try {
        throw AppFailure(text);
    } catch (const std::exception& error) {
        const auto& failure = dynamic_cast<const AppFailure&>(error);
        EXPECT_EQ(failure.errorDescription(), text);
        EXPECT_EQ(QString::fromUtf8(error.what()), text);
    }
}
