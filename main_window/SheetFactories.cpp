#include "main_window/SheetFactories.h"

#include "main_window/CaptureMarkingSettingsView.h"
#include "main_window/NamingSettingsView.h"
#include "main_window/PlaceholderSheet.h"
#include "main_window/SettingsView.h"

namespace korvane {

namespace {

SheetFactory placeholderFor(AppSheet sheet) {
    return [sheet](const SheetContext& context) {
        return new PlaceholderSheet(QStringLiteral("sheet.") + textValue(sheet), context);
    };
}

template <typename Sheet>
SheetFactory sheetOf() {
    return [](const SheetContext& context) { return new Sheet(context); };
}

}  // namespace

const QHash<AppSheet, SheetFactory>& sheetFactories() {
    static const QHash<AppSheet, SheetFactory> factories{
        {AppSheet::paste, placeholderFor(AppSheet::paste)},
        {AppSheet::manual, placeholderFor(AppSheet::manual)},
        {AppSheet::edit, placeholderFor(AppSheet::edit)},
        {AppSheet::rename, placeholderFor(AppSheet::rename)},
        {AppSheet::newList, placeholderFor(AppSheet::newList)},
        {AppSheet::catalog, placeholderFor(AppSheet::catalog)},
        {AppSheet::sources, placeholderFor(AppSheet::sources)},
        {AppSheet::settings, sheetOf<SettingsView>()},
        {AppSheet::captureSettings, sheetOf<CaptureMarkingSettingsView>()},
        {AppSheet::namingSettings, sheetOf<NamingSettingsView>()},
    };
    return factories;
}

SheetPanel* makeSheet(AppSheet sheet, const SheetContext& context) {
    return sheetFactories().value(sheet)(context);
}

SheetPanel* makePlanSheet(const CapturePlan&, const SheetContext& context) {
    auto* sheet = new PlaceholderSheet(QStringLiteral("sheet.capturePlan"), context);
    // Starting a selection by accident is costly, so Return confirms nothing here.
    sheet->setDefaultButton(nullptr);
    return sheet;
}

}  // namespace korvane
