#include "tests/editors/capture_one/CaptureOneTestSupport.h"

using namespace korvane;
using namespace korvane::test;

namespace {

ScriptValue replaced(const ScriptValue& value, int item, const ScriptValue& replacement) {
    QList<ScriptValue> items = value.items();
    items[item - 1] = replacement;
    return ScriptValue::list(items);
}

ScriptValue texts(const QStringList& values) {
    QList<ScriptValue> items;
    for (const QString& value : values) {
        items.append(ScriptValue::text(value));
    }
    return ScriptValue::list(items);
}

}  // namespace

TEST(CaptureOneSnapshot, ReadsWhatCaptureOneShows) {
    CaptureOneFixture f;
    f.capture->variant(QStringLiteral("v2"))->visible = false;
    f.capture->variant(QStringLiteral("v4"))->position = -7;
    const CaptureSnapshot snapshot = f.bridge.readSnapshot();
    EXPECT_EQ(snapshot, f.shownSnapshot());
    EXPECT_EQ(snapshot.version, QStringLiteral("16.4.2.12"));
    EXPECT_FALSE(snapshot.variants.at(1).visible);
    EXPECT_EQ(snapshot.variants.at(3).position, -7);
    EXPECT_EQ(snapshot.selectedIDs, QStringList{QStringLiteral("v3")});
    // All names distinct: one script only, and no variant has a path.
    EXPECT_EQ(f.capture->sentKinds(), QStringList{QStringLiteral("snapshot")});
}

TEST(CaptureOneSnapshot, ReadsParentImagesOnlyForRepeatedNames) {
    CaptureOneFixture f;
    SimDocument& document = *f.capture->document();
    document.variants[0].name = QStringLiteral("IMG_0001.CR3");
    document.variants[0].parentImagePath = QStringLiteral("/Volumes/Shoot/Capture/IMG_0001.CR3");
    document.variants[1].name = QStringLiteral("IMG_0001.JPG");
    document.variants[1].parentImagePath = QStringLiteral("/Volumes/Shoot/Capture/IMG_0001.JPG");
    // Letter case counts here, whatever the list's rule says.
    document.variants[2].name = QStringLiteral("img_0001");
    document.variants[2].parentImagePath = QStringLiteral("/elsewhere/img_0001.CR3");
    const CaptureSnapshot snapshot = f.bridge.readSnapshot();
    EXPECT_EQ(f.capture->sentKinds(),
              (QStringList{QStringLiteral("snapshot"), QStringLiteral("parent_image")}));
    EXPECT_EQ(f.capture->sent.last().captures.lists.value(QStringLiteral("requestedIDs")),
              (QStringList{QStringLiteral("v1"), QStringLiteral("v2")}));
    EXPECT_EQ(snapshot.variants.at(0).imagePath,
              QStringLiteral("/Volumes/Shoot/Capture/IMG_0001.CR3"));
    EXPECT_EQ(snapshot.variants.at(1).imagePath,
              QStringLiteral("/Volumes/Shoot/Capture/IMG_0001.JPG"));
    EXPECT_EQ(snapshot.variants.at(2).imagePath, std::nullopt);
    EXPECT_EQ(snapshot.variants.at(3).imagePath, std::nullopt);
}

TEST(CaptureOneSnapshot, EmptyViewAndSelectedIdsTakenAsTheyCome) {
    CaptureOneFixture f;
    f.capture->collection()->variantIDs.clear();
    f.capture->alterAnswer(QStringLiteral("snapshot"), 1, [](const ScriptValue& answer) {
        return replaced(answer, 10, texts({QStringLiteral("elsewhere")}));
    });
    const CaptureSnapshot snapshot = f.bridge.readSnapshot();
    EXPECT_TRUE(snapshot.variants.isEmpty());
    EXPECT_EQ(snapshot.selectedIDs, QStringList{QStringLiteral("elsewhere")});
    EXPECT_EQ(f.capture->sentKinds(), QStringList{QStringLiteral("snapshot")});
}

// Every failure row: what is thrown, which scripts went out, and that nothing changed.
TEST(CaptureOneSnapshot, FailureRows) {
    const QString format = QStringLiteral(
        "このCapture Oneの応答形式を確認できません。リストをコピーして利用できます。");
    const QString incomplete = QStringLiteral("Capture Oneの応答が不完全です。");
    const QString unreadable = QStringLiteral("Capture Oneの名前やIDを読み取れません。");
    const QStringList snapshotOnly = {QStringLiteral("snapshot")};
    const QStringList both = {QStringLiteral("snapshot"), QStringLiteral("parent_image")};
    using Alter = std::function<ScriptValue(const ScriptValue&)>;
    const auto alterItem = [](int item, ScriptValue replacement) -> Alter {
        return [=](const ScriptValue& answer) { return replaced(answer, item, replacement); };
    };
    struct Case {
        const char* label;
        std::function<void(SimulatedCaptureOne&)> arrange;
        QString thrown;
        QStringList sent;
    };
    const auto snapshotAnswer = [](Alter alter) {
        return [alter](SimulatedCaptureOne& capture) {
            capture.alterAnswer(QStringLiteral("snapshot"), 1, alter);
        };
    };
    const auto repeatNames = [](SimulatedCaptureOne& capture) {
        capture.document()->variants[1].name = QStringLiteral("IMG_0001.JPG");
        capture.document()->variants[0].parentImagePath = QStringLiteral("/a/IMG_0001.CR3");
        capture.document()->variants[1].parentImagePath = QStringLiteral("/a/IMG_0001.JPG");
    };
    const Case cases[] = {
        {"no document",
         [](SimulatedCaptureOne& capture) { capture.documents.clear(); },
         openFolderFailure(QStringLiteral("撮影フォルダを開いてください。")), snapshotOnly},
        {"9 items", snapshotAnswer([](const ScriptValue& answer) {
             QList<ScriptValue> items = answer.items();
             items.removeLast();
             return ScriptValue::list(items);
         }),
         format, snapshotOnly},
        {"11 items", snapshotAnswer([](const ScriptValue& answer) {
             QList<ScriptValue> items = answer.items();
             items.append(ScriptValue::list({}));
             return ScriptValue::list(items);
         }),
         format, snapshotOnly},
        {"not a list", snapshotAnswer([](const ScriptValue&) {
             return ScriptValue::text(QStringLiteral("16.4"));
         }),
         format, snapshotOnly},
        {"document id missing", snapshotAnswer(alterItem(2, ScriptValue::missingValue())), format,
         snapshotOnly},
        {"collection name a list", snapshotAnswer(alterItem(5, ScriptValue::list({}))), format,
         snapshotOnly},
        {"ids absent", snapshotAnswer(alterItem(6, ScriptValue())), incomplete, snapshotOnly},
        {"an id missing",
         snapshotAnswer(alterItem(6, ScriptValue::list({ScriptValue::text(QStringLiteral("v1")),
                                                        ScriptValue::missingValue(),
                                                        ScriptValue::text(QStringLiteral("v3")),
                                                        ScriptValue::text(QStringLiteral("v4"))}))),
         unreadable, snapshotOnly},
        {"names fewer", snapshotAnswer(alterItem(7, texts({QStringLiteral("a")}))), photosChanged,
         snapshotOnly},
        {"visible flags absent", snapshotAnswer(alterItem(8, ScriptValue())), photosChanged,
         snapshotOnly},
        {"positions fewer", snapshotAnswer(alterItem(9, ScriptValue::list({}))), photosChanged,
         snapshotOnly},
        {"duplicate ids",
         snapshotAnswer(alterItem(6, texts({QStringLiteral("v1"), QStringLiteral("v2"),
                                            QStringLiteral("v1"), QStringLiteral("v4")}))),
         photosChanged, snapshotOnly},
        {"selection absent", snapshotAnswer(alterItem(10, ScriptValue())), incomplete, snapshotOnly},
        {"session changed before the parent images",
         [&](SimulatedCaptureOne& capture) {
             repeatNames(capture);
             capture.at(QStringLiteral("parent_image"), 1, QStringLiteral("start"),
                        [](SimulatedCaptureOne& c) { c.document()->id = QStringLiteral("doc-2"); });
         },
         generalFailure(QStringLiteral("対象のセッションが変わりました。もう一度確認してください。"),
                        -2700),
         both},
        {"collection changed before the parent images",
         [&](SimulatedCaptureOne& capture) {
             repeatNames(capture);
             capture.at(QStringLiteral("parent_image"), 1, QStringLiteral("start"),
                        [](SimulatedCaptureOne& c) { c.collection()->id = QStringLiteral("col-2"); });
         },
         generalFailure(QStringLiteral("表示フォルダが変わりました。もう一度確認してください。"),
                        -2700),
         both},
        {"a variant gone before the parent images",
         [&](SimulatedCaptureOne& capture) {
             repeatNames(capture);
             capture.at(QStringLiteral("parent_image"), 1, QStringLiteral("start"),
                        [](SimulatedCaptureOne& c) { c.collection()->variantIDs.removeFirst(); });
         },
         openFolderFailure(QStringLiteral("Capture One got an error: Can’t get variant 1 of "
                                          "document \"Shoot\" whose id = \"v1\".")),
         both},
        {"one path too few",
         [&](SimulatedCaptureOne& capture) {
             repeatNames(capture);
             capture.alterAnswer(QStringLiteral("parent_image"), 1, [](const ScriptValue& answer) {
                 return ScriptValue::list({answer.item(1)});
             });
         },
         QStringLiteral("同名の写真の照合を完了できません。"), both},
        {"a path missing",
         [&](SimulatedCaptureOne& capture) {
             repeatNames(capture);
             capture.document()->variants[1].parentImagePath.clear();
         },
         unreadable, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CaptureOneFixture f;
        c.arrange(*f.capture);
        const QList<SimDocument> before = f.capture->documents;
        EXPECT_EQ(failureOf([&] { f.bridge.readSnapshot(); }), c.thrown);
        EXPECT_EQ(f.capture->sentKinds(), c.sent);
        if (QString(c.label).contains(u"changed") || QString(c.label).contains(u"gone")) {
            continue;  // the arrangement itself changed the catalogue
        }
        EXPECT_EQ(f.capture->documents, before);
    }
}
