#include "main_window/SheetFactories.h"

#include "main_window/settings/CaptureMarkingSettingsView.h"
#include "main_window/settings/NamingSettingsView.h"
#include "main_window/settings/SettingsView.h"
#include "main_window/sheets/CapturePlanView.h"
#include "main_window/sheets/CatalogView.h"
#include "main_window/sheets/EditNameSheet.h"
#include "main_window/sheets/ListTitleSheet.h"
#include "main_window/sheets/SourcesView.h"
#include "main_window/sheets/TextImportSheet.h"

namespace korvane {

namespace {

template <typename Sheet>
SheetFactory sheetOf() {
    return [](const SheetContext& context) { return new Sheet(context); };
}

}  // namespace

const QHash<AppSheet, SheetFactory>& sheetFactories() {
    static const QHash<AppSheet, SheetFactory> factories{
        {AppSheet::paste,
         [](const SheetContext& context) { return new TextImportSheet(false, context); }},
        {AppSheet::manual,
         [](const SheetContext& context) { return new TextImportSheet(true, context); }},
        {AppSheet::edit, sheetOf<EditNameSheet>()},
        {AppSheet::rename,
         [](const SheetContext& context) { return new ListTitleSheet(false, context); }},
        {AppSheet::newList,
         [](const SheetContext& context) { return new ListTitleSheet(true, context); }},
        {AppSheet::catalog, sheetOf<CatalogView>()},
        {AppSheet::sources, sheetOf<SourcesView>()},
        {AppSheet::settings, sheetOf<SettingsView>()},
        {AppSheet::captureSettings, sheetOf<CaptureMarkingSettingsView>()},
        {AppSheet::namingSettings, sheetOf<NamingSettingsView>()},
    };
    return factories;
}

SheetPanel* makeSheet(AppSheet sheet, const SheetContext& context) {
    return sheetFactories().value(sheet)(context);
}

SheetPanel* makePlanSheet(const CapturePlan& plan, const SheetContext& context) {
    return new CapturePlanView(plan, context);
}

}  // namespace korvane
