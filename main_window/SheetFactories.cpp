#include "main_window/SheetFactories.h"

#include "main_window/CapturePlanView.h"
#include "main_window/CatalogView.h"
#include "main_window/EditNameSheet.h"
#include "main_window/ListTitleSheet.h"
#include "main_window/PlaceholderSheet.h"
#include "main_window/SourcesView.h"
#include "main_window/TextImportSheet.h"

namespace korvane {

namespace {

// Each placeholder takes about the size its sheet will have, so layered sheets look layered.
SheetFactory placeholderFor(AppSheet sheet, QSize size) {
    return [sheet, size](const SheetContext& context) {
        return new PlaceholderSheet(QStringLiteral("sheet.") + textValue(sheet), size, context);
    };
}

}  // namespace

const QHash<AppSheet, SheetFactory>& sheetFactories() {
    static const QHash<AppSheet, SheetFactory> factories{
        {AppSheet::paste,
         [](const SheetContext& context) { return new TextImportSheet(false, context); }},
        {AppSheet::manual,
         [](const SheetContext& context) { return new TextImportSheet(true, context); }},
        {AppSheet::edit, [](const SheetContext& context) { return new EditNameSheet(context); }},
        {AppSheet::rename,
         [](const SheetContext& context) { return new ListTitleSheet(false, context); }},
        {AppSheet::newList,
         [](const SheetContext& context) { return new ListTitleSheet(true, context); }},
        {AppSheet::catalog, [](const SheetContext& context) { return new CatalogView(context); }},
        {AppSheet::sources, [](const SheetContext& context) { return new SourcesView(context); }},
        {AppSheet::settings, placeholderFor(AppSheet::settings, {790, 700})},
        {AppSheet::captureSettings, placeholderFor(AppSheet::captureSettings, {560, 480})},
        {AppSheet::namingSettings, placeholderFor(AppSheet::namingSettings, {640, 480})},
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
