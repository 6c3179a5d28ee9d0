#pragma once

#include "tests/support/sheets/SheetSamples.h"
#include "tests/support/workspace/StoreHarness.h"

namespace korvane::test {

// Puts the session's names into the active list, opens the session in the simulated Capture One
// and runs the store's own preparation, so `capturePlan` holds what the plan sheet is shown for.
void publishPlan(StoreHarness& harness, const PlanSession& session);
inline void publishMixedPlan(StoreHarness& harness) {
    publishPlan(harness, mixedPlanSession());
}
inline void publishChoosablePlan(StoreHarness& harness) {
    publishPlan(harness, choosablePlanSession());
}

}  // namespace korvane::test
