#pragma once

#include <optional>

#include <QObject>
#include <QUuid>

#include "main_window/sheets/WindowServices.h"
#include "workspace/AppSheet.h"

namespace korvane {

class LanguageStore;
class SheetHost;
class WorkspaceStore;

// Turns the store's `sheet` and `capturePlan` into the sheets the window shows.
// - A new sheet case closes the old sheet as replaced, with no write-back, and builds the new
//   one; the same case changes nothing, so a sheet keeps its draft.
// - Dismissing a sheet writes `sheet` (or `capturePlan`) back to none, exactly once.
// - When the store clears the field itself, the sheet closes with no write-back.
// - The plan sheet is rebuilt only for a plan with a new id.
class SheetRouter : public QObject {
    Q_OBJECT

public:
    SheetRouter(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                SheetHost& host, QObject* parent = nullptr);

private:
    void followSheet();
    void followPlan();
    void dismissSheet(quint64 generation);
    void dismissPlan(quint64 generation);

    WorkspaceStore& m_store;
    LanguageStore& m_language;
    WindowServices m_services;
    SheetHost& m_host;
    std::optional<AppSheet> m_shownSheet;
    std::optional<QUuid> m_shownPlanID;
    // Each built sheet gets the next number; a dismissal of an older one is stale.
    quint64 m_sheetGeneration = 0;
    quint64 m_planGeneration = 0;
};

}  // namespace korvane
