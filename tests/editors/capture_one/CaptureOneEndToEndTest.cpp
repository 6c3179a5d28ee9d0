#include "tests/editors/capture_one/CaptureOneTestSupport.h"

using namespace korvane;
using namespace korvane::test;

namespace {

NameEntry entry(const char* name, bool excluded = false) {
    NameEntry value;
    value.name = QString::fromLatin1(name);
    value.original = value.name;
    value.excluded = excluded;
    return value;
}

}  // namespace

// A list's names become a plan against what Capture One shows, then the selection, the marks
// and their undo; the catalogue is looked at after every step.
TEST(CaptureOneEndToEnd, PlanSelectMarkAndUndo) {
    CaptureOneFixture f;
    f.capture->setMarks(QStringLiteral("v4"), 2, 0);
    PhotoList list;
    list.entries = {entry("IMG_0001"), entry("IMG_0004.JPG"), entry("IMG_0002", true)};

    const CapturePlan plan = CapturePlan::build(list, f.bridge.readSnapshot());
    ASSERT_TRUE(plan.isReady());
    EXPECT_EQ(plan.resolvedIDs(), (QStringList{QStringLiteral("v1"), QStringLiteral("v4")}));

    CaptureMarkingSettings settings;
    settings.automatic = true;
    settings.rating = 5;
    settings.color = CaptureColor::green;
    settings.preserveExisting = true;
    // The record is made (and would be saved) before anything is written.
    const std::optional<CaptureMarkUndo> record = f.bridge.prepareMarkUndo(plan, settings);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->changes, (QList<CaptureMarkChange>{{QStringLiteral("v1"), {0, 0}, {5, 4}},
                                                         {QStringLiteral("v4"), {2, 0}, {2, 4}}}));
    EXPECT_EQ(f.capture->marks(QStringLiteral("v1")), std::pair(0, 0));

    f.bridge.selectVariants(plan);
    EXPECT_EQ(f.capture->selectedIDs(), (QStringList{QStringLiteral("v1"), QStringLiteral("v4")}));

    f.bridge.applyMarkUndo(*record, false);
    EXPECT_EQ(f.capture->marks(QStringLiteral("v1")), std::pair(5, 4));
    EXPECT_EQ(f.capture->marks(QStringLiteral("v4")), std::pair(2, 4));
    EXPECT_EQ(f.capture->marks(QStringLiteral("v2")), std::pair(0, 0));
    EXPECT_EQ(f.capture->selectedIDs(), (QStringList{QStringLiteral("v1"), QStringLiteral("v4")}));

    // The photographer selects something else before undoing; the undo leaves that alone.
    f.capture->variant(QStringLiteral("v1"))->selected = false;
    f.bridge.applyMarkUndo(*record, true);
    EXPECT_EQ(f.capture->marks(QStringLiteral("v1")), std::pair(0, 0));
    EXPECT_EQ(f.capture->marks(QStringLiteral("v4")), std::pair(2, 0));
    EXPECT_EQ(f.capture->selectedIDs(), QStringList{QStringLiteral("v4")});
    EXPECT_EQ(f.capture->sentKinds(),
              (QStringList{"snapshot", "mark_read", "snapshot", "selection", "snapshot",
                           "mark_read", "mark_write", "mark_write", "mark_read", "snapshot",
                           "mark_read", "mark_write", "mark_write", "mark_read"}));
}
