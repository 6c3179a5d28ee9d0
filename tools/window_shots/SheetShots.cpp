#include "tools/window_shots/SheetShots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include "editors/CapturePlan.h"
#include "main_window/MainView.h"
#include "main_window/sheets/SheetHost.h"
#include "main_window/sheets/SourcePreview.h"
#include "main_window/sheets/SourcesView.h"
#include "names/NameRows.h"
#include "tests/support/sheets/SheetSamples.h"
#include "workspace/WorkspaceStore.h"

namespace korvane::shots {

namespace {

// The plan the store would publish for the session over the list open now.
void showPlan(WorkspaceStore& store, const test::PlanSession& session) {
    store.addText(session.names.join(QLatin1Char('\n')), true);
    if (const std::optional<PhotoList> list = store.activeList()) {
        CapturePlan plan = CapturePlan::build(*list, test::snapshotOf(session));
        plan.id = QUuid(QStringLiteral("{6f1f0b1e-5d3a-4c1e-9d55-8d2f4f6a7b11}"));
        store.setCapturePlan(plan);
    }
}

bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (qGray(image.pixel(x, y)) < 96) {
                return true;
            }
        }
    }
    return false;
}

// The PDF view paints its pages when they are rendered, and says nothing when it has: wait
// until the view shows ink, for a few seconds at most.
void waitForPages(MainView& view) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        auto* sheet = qobject_cast<SourcesView*>(view.sheetHost().panel(SheetLayer::appSheet));
        SourcePreview* preview = sheet != nullptr ? sheet->preview() : nullptr;
        if (preview == nullptr || preview->pdfView() == nullptr ||
            hasInk(preview->pdfView()->grab().toImage())) {
            return;
        }
    }
}

void showSource(WorkspaceStore& store, MainView& view, int row) {
    store.setSheet(AppSheet::sources);
    QApplication::processEvents();
    if (auto* list = view.findChild<QListWidget*>(QStringLiteral("sourcesList"))) {
        list->setCurrentRow(row);
    }
    waitForPages(view);
}

void prepareSources(const QString& root) {
    test::saveSourcesList(root, test::sampleSourceFiles());
}

}  // namespace

QList<State> sheetStates() {
    return {
        {"sheet-plan",
         {},
         [](WorkspaceStore& store, MainView&) { showPlan(store, test::mixedPlanSession()); }},
        {"sheet-catalog",
         [](const QString& root) {
             test::saveLists(root, test::catalogueLists(QDateTime::currentDateTimeUtc()));
         },
         [](WorkspaceStore& store, MainView&) { store.setSheet(AppSheet::catalog); }},
        {"sheet-new-list",
         {},
         [](WorkspaceStore& store, MainView&) { store.setSheet(AppSheet::newList); }},
        {"sheet-rename",
         {},
         [](WorkspaceStore& store, MainView&) { store.setSheet(AppSheet::rename); }},
        {"sheet-edit-name",
         {},
         [](WorkspaceStore& store, MainView&) {
             store.addText(QStringLiteral("_0412_0001\n_0412_0001\n_0412_0002"), true);
             if (const std::optional<PhotoList> list = store.activeList()) {
                 store.setSelectedRow(nameRows(list->entries, list->rule.caseSensitive).first().id);
             }
             store.setSheet(AppSheet::edit);
         }},
        {"sheet-paste",
         {},
         [](WorkspaceStore& store, MainView&) {
             store.setMailDraft(QStringLiteral(
                 "お世話になっております。\nセレクトをお送りします。\n\n_0412_0001\n_0412_0007\n"));
             store.setSheet(AppSheet::paste);
         }},
        {"sheet-manual",
         {},
         [](WorkspaceStore& store, MainView&) { store.setSheet(AppSheet::manual); }},
        {"sheet-sources-pdf", prepareSources,
         [](WorkspaceStore& store, MainView& view) { showSource(store, view, 0); }},
        {"sheet-sources-image", prepareSources,
         [](WorkspaceStore& store, MainView& view) { showSource(store, view, 2); }},
        {"sheet-sources-text", prepareSources,
         [](WorkspaceStore& store, MainView& view) { showSource(store, view, 3); }},
        {"sheet-sources-none", prepareSources,
         [](WorkspaceStore& store, MainView& view) { showSource(store, view, 4); }},
    };
}

}  // namespace korvane::shots
