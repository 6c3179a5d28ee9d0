#include "main_window/SheetRouter.h"

#include "main_window/SheetFactories.h"
#include "main_window/sheets/SheetHost.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

SheetRouter::SheetRouter(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                         SheetHost& host, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_language(language),
      m_services(std::move(services)),
      m_host(host) {
    connect(&store, &WorkspaceStore::sheetChanged, this, &SheetRouter::followSheet);
    connect(&store, &WorkspaceStore::capturePlanChanged, this, &SheetRouter::followPlan);
    followSheet();
    followPlan();
}

void SheetRouter::followSheet() {
    const std::optional<AppSheet> wanted = m_store.sheet();
    if (wanted == m_shownSheet) {
        return;
    }
    const quint64 generation = ++m_sheetGeneration;
    m_host.close(SheetLayer::appSheet);
    m_shownSheet = wanted;
    if (!wanted) {
        return;
    }
    const SheetContext context{m_store, m_language, m_services, m_host,
                               [this, generation] { dismissSheet(generation); }};
    m_host.present(SheetLayer::appSheet, makeSheet(*wanted, context));
}

void SheetRouter::followPlan() {
    const std::optional<CapturePlan> plan = m_store.capturePlan();
    const std::optional<QUuid> wanted = plan ? std::optional<QUuid>(plan->id) : std::nullopt;
    if (wanted == m_shownPlanID) {
        return;
    }
    const quint64 generation = ++m_planGeneration;
    m_host.close(SheetLayer::planSheet);
    m_shownPlanID = wanted;
    if (!plan) {
        return;
    }
    const SheetContext context{m_store, m_language, m_services, m_host,
                               [this, generation] { dismissPlan(generation); }};
    m_host.present(SheetLayer::planSheet, makePlanSheet(*plan, context));
}

void SheetRouter::dismissSheet(quint64 generation) {
    if (generation != m_sheetGeneration || !m_shownSheet) {
        return;
    }
    ++m_sheetGeneration;
    m_shownSheet.reset();
    m_host.close(SheetLayer::appSheet);
    m_store.setSheet(std::nullopt);
}

void SheetRouter::dismissPlan(quint64 generation) {
    if (generation != m_planGeneration || !m_shownPlanID) {
        return;
    }
    ++m_planGeneration;
    m_shownPlanID.reset();
    m_host.close(SheetLayer::planSheet);
    m_store.setCapturePlan(std::nullopt);
}

}  // namespace korvane
