#include <QJsonArray>
#include <QTest>

#include "WorkspaceTestSupport.h"
#include "names/ListSummaries.h"
#include "tests/support/documents/TypedPdf.h"
#include "tests/support/lightroom/LuaLightroomPlugin.h"

namespace korvane::test {
namespace {

// A typed PDF and a folder of returned JPEG files, imported into the active list.
void importSelects(StoreTest& test, const QStringList& pdfNames, const QStringList& jpegNames) {
    const QString pdf =
        writeTestFile(QStringLiteral("Selects.pdf"), typedPdf({pdfNames}, {.resolution = 300,
                                                                           .pointSize = 14,
                                                                           .left = 200,
                                                                           .firstBaseline = 300,
                                                                           .lineStep = 120}));
    for (const QString& name : jpegNames) {
        writeTestFile(QStringLiteral("returned/") + name, "jpeg");
    }
    test.harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(pdf)});
    test.store().chooseSelectFiles();
    test.harness.executor->drain();
    ASSERT_FALSE(test.store().error().has_value()) << test.error().toStdString();
    test.harness.panels->expectOpenPanel(
        QList<QUrl>{QUrl::fromLocalFile(testPath(QStringLiteral("returned")))});
    test.store().chooseJPEGFolder();
    test.harness.executor->drain();
    ASSERT_FALSE(test.store().error().has_value()) << test.error().toStdString();
    EXPECT_EQ(StoreHarness::readDatabase(), test.store().db());
}

using EditorEndToEnd = StoreTest;

TEST_F(EditorEndToEnd, captureOneFromImportToUndoneMarks) {
    importSelects(
        *this,
        {QStringLiteral("Selects"), QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002")},
        {QStringLiteral("_0928_0003.jpg")});
    ASSERT_EQ(rowNames(active()),
              (QStringList{QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002"),
                           QStringLiteral("_0928_0003")}));
    ASSERT_TRUE(
        store().saveMarkingSettings(CaptureMarkingSettings{true, 4, CaptureColor::green, false}));

    const auto variant = [](const char* id, const char* name, int position, const char* folder) {
        SimVariant v;
        v.id = QString::fromUtf8(id);
        v.name = QString::fromUtf8(name);
        v.position = position;
        v.parentImagePath = QString::fromUtf8(folder) + QLatin1Char('/') + v.name;
        return v;
    };
    harness.captureOne->openDocument(
        QStringLiteral("doc"), QStringLiteral("Wedding"), QStringLiteral("col"),
        QStringLiteral("Capture"),
        {variant("v1", "_0928_0001.CR3", 1, "/Shoot"), variant("v2", "_0928_0002.CR3", 2, "/Shoot"),
         variant("v2b", "_0928_0002.CR3", 3, "/Other"),
         variant("v3", "_0928_0003.CR3", 4, "/Shoot")});

    // The same name on two photos: the plan waits for a choice.
    store().prepareSelection();
    harness.executor->drain();
    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    ASSERT_TRUE(store().capturePlan().has_value());
    CapturePlan plan = *store().capturePlan();
    ASSERT_EQ(plan.matches.at(1).kind, CaptureMatchKind::ambiguous);
    EXPECT_TRUE(harness.captureOne->selectedIDs().isEmpty());
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());

    plan.matches[1].resolvedID = QStringLiteral("v2b");
    store().selectPlan(plan);
    harness.executor->drain();
    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_FALSE(store().capturePlan().has_value());
    EXPECT_EQ(harness.captureOne->selectedIDs(),
              (QStringList{QStringLiteral("v1"), QStringLiteral("v2b"), QStringLiteral("v3")}));
    for (const char* id : {"v1", "v2b", "v3"}) {
        EXPECT_EQ(harness.captureOne->marks(QString::fromUtf8(id)), std::make_pair(4, 4));
    }
    EXPECT_EQ(harness.captureOne->marks(QStringLiteral("v2")), std::make_pair(0, 0));
    EXPECT_EQ(store().status(), QStringLiteral("3枚を選択。3枚に★4・緑タグを反映しました。"));
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
    EXPECT_TRUE(store().db().captureMarkUndo->completed);

    store().undoMarks();
    harness.executor->drain();
    ASSERT_FALSE(store().error().has_value()) << error().toStdString();
    for (const char* id : {"v1", "v2b", "v3"}) {
        EXPECT_EQ(harness.captureOne->marks(QString::fromUtf8(id)), std::make_pair(0, 0));
    }
    EXPECT_FALSE(store().db().captureMarkUndo.has_value());
    EXPECT_EQ(active().history.size(), 2);
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
}

TEST_F(EditorEndToEnd, lightroomClassicWithTheRealPlugin) {
    QJsonObject catalogue = LuaLightroomPlugin::sampleCatalogue();
    // A second photo named IMG_0002 in another folder makes that name ambiguous.
    QJsonArray photos = catalogue.value(QStringLiteral("photos")).toArray();
    photos.append(QJsonObject{{QStringLiteral("uuid"), QStringLiteral("D-4")},
                              {QStringLiteral("fileName"), QStringLiteral("IMG_0002.CR3")},
                              {QStringLiteral("path"), QStringLiteral("/Other/IMG_0002.CR3")},
                              {QStringLiteral("rating"), 0},
                              {QStringLiteral("label"), QString()},
                              {QStringLiteral("colorName"), QStringLiteral("none")}});
    catalogue.insert(QStringLiteral("photos"), photos);
    QJsonObject source = catalogue.value(QStringLiteral("source")).toObject();
    QJsonArray inSource = source.value(QStringLiteral("photos")).toArray();
    inSource.append(QStringLiteral("D-4"));
    source.insert(QStringLiteral("photos"), inSource);
    catalogue.insert(QStringLiteral("source"), source);

    LuaLightroomPlugin plugin(QUrl::fromLocalFile(StoreHarness::lightroomFolder()), catalogue);
    harness.startLightroom();
    plugin.attach(*harness.captureOne->locator());
    harness.makeStore();
    store().setEditor(PhotoEditor::lightroomClassic);
    NamingRule rule;
    rule.profile = NameProfile::custom;
    rule.templates = QStringLiteral("IMG_####");
    ASSERT_TRUE(store().saveNamingRule(rule, false));
    importSelects(
        *this, {QStringLiteral("Selects"), QStringLiteral("IMG_0001"), QStringLiteral("IMG_0002")},
        {QStringLiteral("IMG_0003.jpg")});
    ASSERT_TRUE(
        store().saveMarkingSettings(CaptureMarkingSettings{true, 5, CaptureColor::blue, true}));
    const auto waitIdle = [this] {
        harness.executor->drain();
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                harness.executor->drain();
                return !store().busy();
            },
            30000));
    };

    store().prepareSelection();
    waitIdle();
    ASSERT_FALSE(store().error().has_value())
        << error().toStdString() << plugin.lastOutput().toStdString();
    ASSERT_TRUE(store().capturePlan().has_value());
    CapturePlan plan = *store().capturePlan();
    plan.matches[1].resolvedID = QStringLiteral("B-2");
    store().selectPlan(plan);
    waitIdle();
    ASSERT_FALSE(store().error().has_value())
        << error().toStdString() << plugin.lastOutput().toStdString();
    EXPECT_EQ(store().status(), QStringLiteral("3枚をLightroom Classicで選択しました。"));
    QJsonObject after = plugin.catalogue();
    EXPECT_EQ(after.value(QStringLiteral("selection")).toArray().size(), 3);
    const auto photoNamed = [](const QJsonObject& catalogue, const QString& uuid) {
        for (const QJsonValue& photo : catalogue.value(QStringLiteral("photos")).toArray()) {
            if (photo.toObject().value(QStringLiteral("uuid")).toString() == uuid) {
                return photo.toObject();
            }
        }
        return QJsonObject();
    };
    // The first photo keeps its own marks; the others get five stars and the blue label.
    EXPECT_EQ(photoNamed(after, QStringLiteral("A-1")).value(QStringLiteral("rating")).toInt(), 3);
    EXPECT_EQ(photoNamed(after, QStringLiteral("B-2")).value(QStringLiteral("rating")).toInt(), 5);
    EXPECT_FALSE(photoNamed(after, QStringLiteral("C-3"))
                     .value(QStringLiteral("label"))
                     .toString()
                     .isEmpty());
    EXPECT_EQ(photoNamed(after, QStringLiteral("D-4")).value(QStringLiteral("rating")).toInt(), 0);
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());

    store().undoMarks();
    waitIdle();
    ASSERT_FALSE(store().error().has_value())
        << error().toStdString() << plugin.lastOutput().toStdString();
    after = plugin.catalogue();
    EXPECT_EQ(photoNamed(after, QStringLiteral("B-2")).value(QStringLiteral("rating")).toInt(), 0);
    EXPECT_EQ(photoNamed(after, QStringLiteral("C-3")).value(QStringLiteral("label")).toString(),
              QString());
    EXPECT_FALSE(store().db().lightroomUndo.has_value());
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
}

}  // namespace
}  // namespace korvane::test
