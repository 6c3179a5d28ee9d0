#include "workspace/AppSheet.h"

namespace korvane {

QString textValue(AppSheet sheet) {
    switch (sheet) {
        case AppSheet::paste:
            return QStringLiteral("paste");
        case AppSheet::manual:
            return QStringLiteral("manual");
        case AppSheet::edit:
            return QStringLiteral("edit");
        case AppSheet::rename:
            return QStringLiteral("rename");
        case AppSheet::newList:
            return QStringLiteral("newList");
        case AppSheet::catalog:
            return QStringLiteral("catalog");
        case AppSheet::sources:
            return QStringLiteral("sources");
        case AppSheet::settings:
            return QStringLiteral("settings");
        case AppSheet::captureSettings:
            return QStringLiteral("captureSettings");
        case AppSheet::namingSettings:
            return QStringLiteral("namingSettings");
    }
    return {};
}

std::optional<AppSheet> appSheetFromText(const QString& text) {
    for (AppSheet sheet : allAppSheets()) {
        if (text == textValue(sheet)) {
            return sheet;
        }
    }
    return std::nullopt;
}

const QList<AppSheet>& allAppSheets() {
    static const QList<AppSheet> sheets{
        AppSheet::paste,           AppSheet::manual,        AppSheet::edit,    AppSheet::rename,
        AppSheet::newList,         AppSheet::catalog,       AppSheet::sources, AppSheet::settings,
        AppSheet::captureSettings, AppSheet::namingSettings};
    return sheets;
}

QString textValue(MainTab tab) {
    switch (tab) {
        case MainTab::list:
            return QStringLiteral("リスト");
        case MainTab::clients:
            return QStringLiteral("クライアント");
        case MainTab::history:
            return QStringLiteral("履歴");
    }
    return {};
}

std::optional<MainTab> mainTabFromText(const QString& text) {
    for (MainTab tab : allMainTabs()) {
        if (text == textValue(tab)) {
            return tab;
        }
    }
    return std::nullopt;
}

const QList<MainTab>& allMainTabs() {
    static const QList<MainTab> tabs{MainTab::list, MainTab::clients, MainTab::history};
    return tabs;
}

}  // namespace korvane
