#include "main_window/SheetFactories.h"

#include "main_window/CaptureMarkingSettingsView.h"
#include "main_window/NamingSettingsView.h"
#include "main_window/PlaceholderSheet.h"
#include "main_window/SettingsView.h"

namespace korvane {

namespace {

// Each placeholder takes about the size its sheet will have, so layered sheets look layered.
SheetFactory placeholderFor(AppSheet sheet, QSize size) {
    return [sheet, size](const SheetContext& context) {
        return new PlaceholderSheet(QStringLiteral("sheet.") + textValue(sheet), size, context);
    };
}

template <typename Sheet>
SheetFactory sheetOf() {
    return [](const SheetContext& context) { return new Sheet(context); };
}

}  // namespace

const QHash<AppSheet, SheetFactory>& sheetFactories() {
    static const QHash<AppSheet, SheetFactory> factories{
        {AppSheet::paste, placeholderFor(AppSheet::paste, {680, 360})},
        {AppSheet::manual, placeholderFor(AppSheet::manual, {680, 360})},
        {AppSheet::edit, placeholderFor(AppSheet::edit, {520, 300})},
        {AppSheet::rename, placeholderFor(AppSheet::rename, {460, 300})},
        {AppSheet::newList, placeholderFor(AppSheet::newList, {460, 300})},
        {AppSheet::catalog, placeholderFor(AppSheet::catalog, {940, 570})},
        {AppSheet::sources, placeholderFor(AppSheet::sources, {980, 650})},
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
    auto* sheet = new PlaceholderSheet(QStringLiteral("sheet.capturePlan"), {800, 580}, context);
    // Starting a selection by accident is costly, so Return confirms nothing here.
    sheet->setDefaultButton(nullptr);
    return sheet;
}

}  // namespace korvane
