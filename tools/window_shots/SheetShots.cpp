#include "tools/window_shots/SheetShots.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include "editors/CapturePlan.h"
#include "import/reader/PreviewDocument.h"
#include "main_window/MainView.h"
#include "main_window/sheets/PreviewPagesView.h"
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

// Previews are read off the window's thread and PDF pages come from a reader: wait until the
// preview shows what it will show, for a few seconds at most.
bool previewSettled(MainView& view) {
    auto* sheet = qobject_cast<SourcesView*>(view.sheetHost().panel(SheetLayer::appSheet));
    SourcePreview* preview = sheet != nullptr ? sheet->preview() : nullptr;
    if (preview == nullptr) {
        return true;
    }
    if (preview->kind() == SourcePreview::Kind::loading) {
        return false;
    }
    const std::shared_ptr<reader::PreviewDocument> document = preview->pdfDocument();
    if (!document || document->state() == reader::PreviewDocument::State::failed) {
        return true;
    }
    const QList<int> shown = preview->pagesView()->visiblePages();
    return document->state() == reader::PreviewDocument::State::ready &&
           std::all_of(shown.begin(), shown.end(), [&](int page) {
               const std::optional<QImage> image = document->page(page);
               return image && image->width() == preview->pagesView()->pixelWidth();
           });
}

void waitForPreview(MainView& view) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && !previewSettled(view)) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QApplication::processEvents();
}

void showSource(WorkspaceStore& store, MainView& view, int row) {
    store.setSheet(AppSheet::sources);
    QApplication::processEvents();
    if (auto* list = view.findChild<QListWidget*>(QStringLiteral("sourcesList"))) {
        list->setCurrentRow(row);
    }
    waitForPreview(view);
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
