#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/services/ScriptedPanels.h"

using namespace korvane;

TEST(ScriptedPanels, AnswersInOrderAndFailsOnUnexpectedPanels) {
    test::ScriptedPanels panels;
    panels.expectAlert(Panels::firstButtonResponse);
    panels.expectSavePanel(QUrl::fromLocalFile(QStringLiteral("/tmp/x.txt")));
    EXPECT_EQ(panels.runAlert({QStringLiteral("m"), QString(), {"OK", "Cancel"}}), 1000);
    EXPECT_EQ(panels.runSavePanel({QStringLiteral("t"), QString(), QStringLiteral("x.txt"), {}}),
              QUrl::fromLocalFile(QStringLiteral("/tmp/x.txt")));
    EXPECT_EQ(panels.pendingCount(), 0u);
    EXPECT_EQ(panels.savePanels().at(0).proposedFileName, QStringLiteral("x.txt"));

    EXPECT_NONFATAL_FAILURE(panels.runOpenPanel({}), "unexpected open panel");
    panels.expectOpenPanel(std::nullopt);
    EXPECT_NONFATAL_FAILURE(panels.runAlert({QStringLiteral("m"), QString(), {"A", "B"}}),
                            "another kind");
}
