#include <gtest/gtest.h>

#include <QJsonDocument>

#include "records/Client.h"
#include "records/JsonCoding.h"
#include "records/PhotoList.h"

using namespace korvane;

namespace {

QDateTime at(const char* text) {
    return *json::dateFromText(QString::fromLatin1(text));
}

QUuid uuid(const char* text) {
    return QUuid::fromString(QLatin1StringView(text));
}

// A list with every optional field present and every nested record in use.
PhotoList fullList() {
    const QUuid source = uuid("0F5A3C2E-8A44-4F43-9B3A-6C2D7E1F0A11");
    PhotoList list{
        .id = uuid("6B1F2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"),
        .title = QStringLiteral("秋の撮影"),
        .clientID = uuid("11111111-2222-4333-8444-555555555555"),
        .clientName = QStringLiteral("Café Lumière"),
        .rule = NamingRule{.profile = NameProfile::custom,
                           .templates = QStringLiteral("IMG_####、DSC####"),
                           .caseSensitive = false},
        .returnFormat = ReturnFormat::document,
        .createdAt = at("2024-03-01T09:30:00Z"),
        .updatedAt = at("2024-03-02T10:00:05+09:00"),
        .lastOpenedAt = at("2024-03-03T23:59:59-05:30"),
        .archived = true,
        .entries = {NameEntry{.id = uuid("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"),
                              .name = QStringLiteral("_0928_0001"),
                              .original = QStringLiteral("_0928_0001.jpg 済"),
                              .sourceID = source,
                              .needsReview = true,
                              .excluded = false,
                              .page = 3,
                              .confidence = 0.9f}},
        .sources = {SelectionSource{
            .id = source,
            .label = QStringLiteral("selects.pdf"),
            .kind = QStringLiteral("pdf"),
            .originalText = QStringLiteral("_0928_0001.jpg 済\n"),
            .storedFile = QStringLiteral("0F5A3C2E.pdf"),
            .records = {TextRecord{.text = QStringLiteral("_0928_0001.jpg 済"),
                                   .page = 3,
                                   .ocr = true,
                                   .authoritative = false,
                                   .confidence = 0.25f}},
            .notices = {QStringLiteral("3ページ目の読み取りが一致しません。")},
            .importedAt = at("2024-03-01T09:31:00Z")}},
        .history = {ListHistory{.id = uuid("99999999-8888-4777-8666-555555555555"),
                                .at = at("2024-03-04T12:00:00Z"),
                                .kind = QStringLiteral("Capture Oneで選択"),
                                .names = {QStringLiteral("_0928_0001")},
                                .documentName = QStringLiteral("Session"),
                                .collectionName = QStringLiteral("Selects"),
                                .captureVersion = QStringLiteral("16.3"),
                                .note = QString()}},
        .reference = RawReference{.folderName = QStringLiteral("RAW"),
                                  .checkedAt = at("2024-03-05T08:00:00Z"),
                                  .files = {ReferenceFile{
                                      .name = QStringLiteral("_0928_0001.CR3"),
                                      .relativePath = QStringLiteral("day1/_0928_0001.CR3")}}},
        .legacyID = QStringLiteral("project-42"),
    };
    return list;
}

PhotoList throughDocument(const PhotoList& list) {
    return PhotoList::fromJson(json::decodeDocument(json::encodeDocument(list.toJson())));
}

}  // namespace

TEST(RecordsRoundTrip, FullListReadsBackEqual) {
    const PhotoList list = fullList();
    EXPECT_EQ(throughDocument(list), list);

    const Client client{.id = QUuid::createUuid(),
                        .name = QStringLiteral("Studio"),
                        .rule = NamingRule{},
                        .returnFormat = ReturnFormat::text};
    EXPECT_EQ(Client::fromJson(client.toJson()), client);
}

TEST(RecordsRoundTrip, DefaultRuleIsWrittenWithExactlyThreeSortedKeys) {
    const QByteArray written = QJsonDocument(NamingRule{}.toJson()).toJson(QJsonDocument::Compact);
    EXPECT_EQ(written, R"({"caseSensitive":true,"profile":"date","templates":"_####_####"})");
}
