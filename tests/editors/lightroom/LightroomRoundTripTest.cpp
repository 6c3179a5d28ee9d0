// The C++ exchange talking to the real plug-in under lua5.1 on the mock catalogue: the one place
// where the two JSON sides meet.

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QUuid>

#include "editors/lightroom/LightroomBridge.h"
#include "editors/lightroom/LightroomExchange.h"
#include "tests/editors/lightroom/LightroomTestSupport.h"
#include "tests/support/lightroom/LuaLightroomPlugin.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

QJsonObject photoRecord(const QJsonObject& catalogue, const QString& uuid) {
    for (const QJsonValue& photo : catalogue.value(QStringLiteral("photos")).toArray()) {
        if (photo.toObject().value(QStringLiteral("uuid")).toString() == uuid) {
            return photo.toObject();
        }
    }
    return {};
}

LightroomMark markOf(const QJsonObject& catalogue, const QString& uuid) {
    const QJsonObject photo = photoRecord(catalogue, uuid);
    return {photo.value(QStringLiteral("rating")).toInteger(),
            photo.value(QStringLiteral("label")).toString()};
}

class LightroomRoundTripTest : public test::JapaneseTest {
public:
    LightroomResponse send(const LightroomRequest& request) {
        const QFuture<LightroomResponse> future =
            LightroomExchange().exchange(request, test::parentFolderURL(), 60s, plugin.opener());
        const QString outcome = test::outcomeText(future);
        EXPECT_EQ(outcome, QString()) << plugin.lastOutput().toStdString();
        EXPECT_TRUE(test::exchangeFolderEntries().isEmpty());
        return outcome.isEmpty() ? future.result() : LightroomResponse{};
    }

    test::LuaLightroomPlugin plugin{test::parentFolderURL(),
                                    test::LuaLightroomPlugin::sampleCatalogue()};
};

TEST_F(LightroomRoundTripTest, SnapshotApplyAndUndoAgreeOnEveryValue) {
    const LightroomResponse snapshot = send(LightroomRequest::snapshot());
    ASSERT_TRUE(snapshot.ok) << snapshot.error.value_or(QString()).toStdString();
    EXPECT_NO_THROW(LightroomBridge::validateSnapshot(snapshot));
    ASSERT_TRUE(snapshot.snapshot);
    const CaptureSnapshot& shown = *snapshot.snapshot;
    EXPECT_EQ(shown.documentID, QStringLiteral("/Users/me/Pictures/Wedding.lrcat"));
    EXPECT_EQ(shown.documentName, QStringLiteral("Wedding"));
    ASSERT_EQ(shown.variants.size(), 3);
    EXPECT_EQ(shown.variants[0],
              (CaptureVariant{QStringLiteral("A-1"), QStringLiteral("IMG_0001.CR3"), true, 1,
                              QStringLiteral("/Shoot/IMG_0001.CR3")}));
    EXPECT_TRUE(shown.selectedIDs.isEmpty());
    ASSERT_TRUE(snapshot.marks);
    EXPECT_EQ(snapshot.marks->first(),
              (LightroomResponse::MarkedPhoto{QStringLiteral("A-1"), 3, QStringLiteral("Red")}));
    ASSERT_TRUE(snapshot.colorLabels);
    EXPECT_EQ(snapshot.colorLabels->value(QStringLiteral("red")), QStringLiteral("Red"));
    EXPECT_EQ(snapshot.colorLabels->value(QStringLiteral("purple")), QStringLiteral("納品"));
    EXPECT_EQ(snapshot.colorLabels->size(), 5);

    // The undo record as the store would build and check it.
    LightroomUndo record;
    record.id = QUuid::createUuid();
    record.listID = QUuid::createUuid();
    record.catalogPath = shown.documentID;
    record.catalogName = shown.documentName;
    record.createdAt = QDateTime::currentDateTimeUtc();
    record.changes = {
        {QStringLiteral("B-2"),
         {0, QString()},
         {5, snapshot.colorLabels->value(QStringLiteral("green"))}},
        {QStringLiteral("A-1"), {3, QStringLiteral("Red")}, {3, QString()}},
    };
    ASSERT_NO_THROW(record.validate());

    const LightroomResponse applied = send(LightroomRequest::apply(
        shown, {QStringLiteral("C-3"), QStringLiteral("B-2")}, record.changes));
    ASSERT_TRUE(applied.ok) << applied.error.value_or(QString()).toStdString();
    ASSERT_TRUE(applied.selectedIDs);
    EXPECT_EQ(QSet<QString>(applied.selectedIDs->begin(), applied.selectedIDs->end()),
              (QSet<QString>{QStringLiteral("B-2"), QStringLiteral("C-3")}));
    EXPECT_EQ(markOf(plugin.catalogue(), QStringLiteral("B-2")), record.changes[0].after);
    EXPECT_EQ(markOf(plugin.catalogue(), QStringLiteral("A-1")), (LightroomMark{3, QString()}));

    // The same plan again is refused: the marks are no longer what it was built on.
    const LightroomResponse again =
        send(LightroomRequest::apply(shown, {QStringLiteral("B-2")}, record.changes));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error,
              QStringLiteral("星・カラーラベルが変わりました。もう一度実行してください。"));

    const LightroomResponse undone = send(LightroomRequest::undo(record));
    ASSERT_TRUE(undone.ok) << undone.error.value_or(QString()).toStdString();
    EXPECT_EQ(markOf(plugin.catalogue(), QStringLiteral("B-2")), (LightroomMark{0, QString()}));
    EXPECT_EQ(markOf(plugin.catalogue(), QStringLiteral("A-1")),
              (LightroomMark{3, QStringLiteral("Red")}));
}

TEST_F(LightroomRoundTripTest, TheBridgeTakesTheRealPluginsSnapshot) {
    auto locator = std::make_shared<test::ScriptedApplicationLocator>();
    locator->running.insert(LightroomBridge::applicationIdentifier());
    locator->installed.insert(
        LightroomBridge::applicationIdentifier(),
        {QStringLiteral("/Applications/Catalog.app"), QStringLiteral("13.1")});
    plugin.attach(*locator);
    LightroomBridge::Environment environment;
    environment.locator = locator;
    environment.preferences = makeMemoryPreferences();
    environment.preferences->setValue(LightroomPluginFolder::bookmarkKey(),
                                      test::testFolder().toUtf8());
    const QFuture<LightroomResponse> future = LightroomBridge(environment).snapshot();
    EXPECT_EQ(test::outcomeText(future), QString()) << plugin.lastOutput().toStdString();
}

}  // namespace
}  // namespace korvane
