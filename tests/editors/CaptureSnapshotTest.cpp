#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editors/CaptureSnapshot.h"
#include "records/JsonCoding.h"

using namespace korvane;

namespace {

CaptureSnapshot sampleSnapshot() {
    CaptureSnapshot snapshot;
    snapshot.version = QStringLiteral("16.4");
    snapshot.documentID = QStringLiteral("doc-1");
    snapshot.documentName = QStringLiteral("Wedding");
    snapshot.collectionID = QStringLiteral("col-1");
    snapshot.collectionName = QStringLiteral("Capture");
    snapshot.variants = {
        {QStringLiteral("v1"), QStringLiteral("IMG_0001.CR3"), true, 1, std::nullopt},
        {QStringLiteral("v2"), QStringLiteral("IMG_0002.CR3"), false, 2,
         QStringLiteral("/Volumes/Shoot/Capture/IMG_0002.CR3")},
    };
    snapshot.selectedIDs = {QStringLiteral("v2")};
    return snapshot;
}

}  // namespace

class CaptureVariantDetail : public test::JapaneseTest {};

TEST_F(CaptureVariantDetail, FolderFileAndLabelFromThePath) {
    struct Case {
        std::optional<QString> path;
        const char* expected;
    };
    const Case cases[] = {
        {QStringLiteral("/Volumes/Shoot/Capture/IMG_0412.CR3"),
         "Capture / IMG_0412.CR3 / バリアント 12"},
        {std::nullopt, "バリアント 12"},
        {QStringLiteral("IMG_0412.CR3"), "IMG_0412.CR3 / バリアント 12"},
        {QStringLiteral("/IMG_0412.CR3"), "IMG_0412.CR3 / バリアント 12"},
        {QStringLiteral("Capture/IMG_0412.CR3"), "Capture / IMG_0412.CR3 / バリアント 12"},
        {QStringLiteral("/Volumes/Shoot//Capture//IMG_0412.CR3/"),
         "Capture / IMG_0412.CR3 / バリアント 12"},
        {QStringLiteral(""), "バリアント 12"},
        {QStringLiteral("/"), "バリアント 12"},
    };
    for (const Case& c : cases) {
        CaptureVariant variant{QStringLiteral("v"), QStringLiteral("IMG_0412.CR3"), true, 12,
                               c.path};
        EXPECT_EQ(variant.variantDetail(), QString::fromUtf8(c.expected))
            << c.path.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST(CaptureSnapshotJson, RoundTripsAndLeavesAnAbsentPathOut) {
    const CaptureSnapshot snapshot = sampleSnapshot();
    const QJsonObject object = snapshot.toJson();
    EXPECT_EQ(CaptureSnapshot::fromJson(object), snapshot);
    const QJsonArray variants = object.value(QStringLiteral("variants")).toArray();
    EXPECT_FALSE(variants.at(0).toObject().contains(QStringLiteral("imagePath")));
    EXPECT_EQ(variants.at(1).toObject().value(QStringLiteral("imagePath")).toString(),
              QStringLiteral("/Volumes/Shoot/Capture/IMG_0002.CR3"));

    const QJsonObject nullPath = test::objectFrom(
        R"({"id":"v","name":"n","visible":true,"position":3,"imagePath":null,"extra":1})");
    const CaptureVariant variant = CaptureVariant::fromJson(nullPath);
    EXPECT_FALSE(variant.imagePath.has_value());
    EXPECT_EQ(variant.position, 3);
}

TEST(CaptureSnapshotJson, AMissingOrMistypedValueMakesTheSnapshotUnreadable) {
    const QJsonObject good = sampleSnapshot().toJson();
    QJsonObject withExtra = good;
    withExtra.insert(QStringLiteral("unknown"), 5);
    EXPECT_NO_THROW(CaptureSnapshot::fromJson(withExtra));

    for (const QString& key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_THROW(CaptureSnapshot::fromJson(missing), JsonDecodingError) << key.toStdString();
        QJsonObject nulled = good;
        nulled.insert(key, QJsonValue::Null);
        EXPECT_THROW(CaptureSnapshot::fromJson(nulled), JsonDecodingError) << key.toStdString();
    }
    const char* badVariants[] = {
        R"({"name":"n","visible":true,"position":1})",
        R"({"id":"v","name":"n","visible":"true","position":1})",
        R"({"id":"v","name":"n","visible":true,"position":1.5})",
        R"({"id":"v","name":"n","visible":true,"position":1,"imagePath":7})",
        R"({"id":3,"name":"n","visible":true,"position":1})",
    };
    for (const char* bad : badVariants) {
        QJsonObject snapshot = good;
        snapshot.insert(QStringLiteral("variants"), QJsonArray{test::objectFrom(bad)});
        EXPECT_THROW(CaptureSnapshot::fromJson(snapshot), JsonDecodingError) << bad;
    }
    QJsonObject numericSelection = good;
    numericSelection.insert(QStringLiteral("selectedIDs"), QJsonArray{1});
    EXPECT_THROW(CaptureSnapshot::fromJson(numericSelection), JsonDecodingError);
}

TEST(CaptureSnapshotEquality, OrderAndEveryVariantFieldCount) {
    const CaptureSnapshot base = sampleSnapshot();
    EXPECT_EQ(base, sampleSnapshot());

    CaptureSnapshot reordered = base;
    std::swap(reordered.variants[0], reordered.variants[1]);
    CaptureSnapshot visibility = base;
    visibility.variants[1].visible = true;
    CaptureSnapshot path = base;
    path.variants[0].imagePath = QString();
    CaptureSnapshot selection = base;
    selection.selectedIDs = {QStringLiteral("v1")};
    for (const CaptureSnapshot& other : {reordered, visibility, path, selection}) {
        EXPECT_NE(other, base);
    }

    // Canonically equivalent texts are the same text.
    CaptureSnapshot decomposed = base;
    decomposed.documentName = QStringLiteral("Cafe\u0301");
    CaptureSnapshot composed = base;
    composed.documentName = QStringLiteral("Caf\u00e9");
    EXPECT_EQ(decomposed, composed);
}
