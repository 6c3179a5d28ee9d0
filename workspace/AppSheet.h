#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace korvane {

// The sheets the main window presents, one at a time.
enum class AppSheet {
    paste,
    manual,
    edit,
    rename,
    newList,
    catalog,
    sources,
    settings,
    captureSettings,
    namingSettings
};

// The raw value, equal to the case name; it is also the sheet's identity.
QString textValue(AppSheet sheet);
// The sheet of exactly that raw value, or none.
std::optional<AppSheet> appSheetFromText(const QString& text);
const QList<AppSheet>& allAppSheets();

// The tabs of the main window. Their raw values are the Japanese tab titles.
enum class MainTab { list, clients, history };

QString textValue(MainTab tab);
std::optional<MainTab> mainTabFromText(const QString& text);
const QList<MainTab>& allMainTabs();

}  // namespace korvane
