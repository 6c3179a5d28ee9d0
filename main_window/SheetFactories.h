#pragma once

#include <functional>

#include <QHash>

#include "editors/CapturePlan.h"
#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"
#include "workspace/AppSheet.h"

namespace korvane {

using SheetFactory = std::function<SheetPanel*(const SheetContext&)>;

// One factory for each sheet the store can name.
const QHash<AppSheet, SheetFactory>& sheetFactories();
SheetPanel* makeSheet(AppSheet sheet, const SheetContext& context);

// The sheet of a plan waiting for confirmation, starting from the plan as published.
SheetPanel* makePlanSheet(const CapturePlan& plan, const SheetContext& context);

}  // namespace korvane
