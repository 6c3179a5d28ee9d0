#include "tools/window_shots/ShotStates.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "main_window/MainView.h"
#include "platform/Preferences.h"
#include "records/LanguageStore.h"
#include "records/Localization.h"
#include "tools/window_shots/ListTabShots.h"
#include "tools/window_shots/SheetShots.h"
#include "tools/window_shots/ShotServices.h"
#include "workspace/WorkspaceStore.h"

namespace korvane::shots {

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}

// Two lists with names, the second one open, as after a little work.
void seed(WorkspaceStore& store) {
    store.createList(QStringLiteral("春の家族写真 2026"), std::nullopt);
    store.addText(QStringLiteral("_0309_0001\n_0309_0002\n_0309_0007"), true);
    store.createList(QStringLiteral("山田様 七五三"), std::nullopt);
    store.addText(QStringLiteral("_1115_0012\n_1115_0020\n_1115_0021\n_1115_0033"), true);
}

CapturePlan waitingPlan(const WorkspaceStore& store) {
    CapturePlan plan;
    plan.id = QUuid(QStringLiteral("{6f1f0b1e-5d3a-4c1e-9d55-8d2f4f6a7b10}"));
    if (const std::optional<PhotoList> list = store.activeList()) {
        plan.listID = list->id;
    }
    plan.names = {QStringLiteral("_1115_0012"), QStringLiteral("_1115_0020")};
    return plan;
}

// The shown widget of that name, for states that a click of the user makes.
template <typename T>
T* shown(MainView& view, const char* name) {
    QApplication::processEvents();
    return view.findChild<T*>(QString::fromLatin1(name));
}

void chooseCustomProfile(MainView& view) {
    if (auto* picker = shown<QComboBox>(view, "namingProfile")) {
        picker->setCurrentIndex(1);
        emit picker->activated(1);
    }
}

}  // namespace

const QList<State>& states() {
    static const QList<State> all{
        {"first-start", {}, {}},
        {"no-list",
         [](const QString& root) {
             Database database = Database::init();
             database.activeListID.reset();
             writeFile(root + QStringLiteral("/lists.json"),
                       QJsonDocument(database.toJson()).toJson(QJsonDocument::Compact));
         },
         {}},
        {"storage-failed",
         [](const QString& root) { writeFile(root + QStringLiteral("/lists.json"), "{"); },
         [](WorkspaceStore& store, MainView&) {
             // The alert was read and closed; what stays is the disabled content.
             store.setError(std::nullopt);
         }},
        {"busy",
         {},
         [](WorkspaceStore& store, MainView&) {
             seed(store);
             store.importFiles({QUrl::fromLocalFile(QDir::tempPath())}, false);
         }},
        {"update",
         {},
         [](WorkspaceStore& store, MainView& view) {
             seed(store);
             store.setStatus(
                 localized("{0}件の名前を追加しました。{1}件のリストになりました。", 4, 4));
             view.setAvailableUpdate(PellumUpdate{
                 QStringLiteral("2.1.0"),
                 QUrl(QStringLiteral("https://example.com/updates/Korvane-2.1.0.zip"))});
         }},
        {"error-alert",
         {},
         [](WorkspaceStore& store, MainView&) {
             seed(store);
             store.setError(
                 localized("Capture Oneを起動し、対象の撮影フォルダかアルバムを開いてください。"));
         }},
        {"sheet",
         {},
         [](WorkspaceStore& store, MainView&) {
             seed(store);
             store.setSheet(AppSheet::catalog);
         }},
        {"plan-over-sheet",
         {},
         [](WorkspaceStore& store, MainView&) {
             seed(store);
             store.setSheet(AppSheet::settings);
             store.setCapturePlan(waitingPlan(store));
         }},
        {"clients",
         {},
         [](WorkspaceStore& store, MainView&) {
             Client client;
             client.name = QStringLiteral("山田写真館");
             client.returnFormat = ReturnFormat::document;
             store.saveClient(client);
             store.setTab(MainTab::clients);
         }},
        {"clients-empty",
         {},
         [](WorkspaceStore& store, MainView&) {
             store.deleteClient(store.db().clients.first().id);
             store.setStatus(QString());
             store.setTab(MainTab::clients);
         }},
        {"clients-after-delete",
         {},
         [](WorkspaceStore& store, MainView& view) {
             Client client;
             client.name = QStringLiteral("山田写真館");
             store.saveClient(client);
             store.setTab(MainTab::clients);
             store.deleteClient(client.id);
             if (auto* add = shown<QToolButton>(view, "addClientButton")) {
                 add->click();
             }
         }},
        {"naming-date",
         {},
         [](WorkspaceStore& store, MainView&) { store.setSheet(AppSheet::namingSettings); }},
        {"naming-custom-message",
         {},
         [](WorkspaceStore& store, MainView& view) {
             store.setSheet(AppSheet::namingSettings);
             chooseCustomProfile(view);
             if (auto* field = shown<QLineEdit>(view, "namingFormat")) {
                 field->setText(QStringLiteral("IMG"));
                 emit field->textEdited(field->text());
             }
             if (auto* save = shown<QPushButton>(view, "saveButton")) {
                 save->click();
             }
         }},
        {"settings-capture-one",
         {},
         [](WorkspaceStore& store, MainView&) { store.setSheet(AppSheet::settings); }},
        {"settings-lightroom",
         {},
         [](WorkspaceStore& store, MainView&) {
             store.setEditor(PhotoEditor::lightroomClassic);
             store.setSheet(AppSheet::settings);
         }},
        {"settings-storage-failed",
         [](const QString& root) { writeFile(root + QStringLiteral("/lists.json"), "{"); },
         [](WorkspaceStore& store, MainView&) {
             store.setError(std::nullopt);
             store.setSheet(AppSheet::settings);
         }},
        {"settings-busy",
         {},
         [](WorkspaceStore& store, MainView&) {
             seed(store);
             store.importFiles({QUrl::fromLocalFile(QDir::tempPath())}, false);
             store.setSheet(AppSheet::settings);
         }},
        {"settings-storage-failed-busy",
         [](const QString& root) { writeFile(root + QStringLiteral("/lists.json"), "{"); },
         [](WorkspaceStore& store, MainView&) {
             // The restore of the previous save is offered, and disabled while the import runs.
             store.setError(std::nullopt);
             store.importFiles({QUrl::fromLocalFile(QDir::tempPath())}, false);
             store.setSheet(AppSheet::settings);
         }},
        {"privacy-over-settings",
         {},
         [](WorkspaceStore& store, MainView& view) {
             store.setSheet(AppSheet::settings);
             if (auto* privacy = shown<QPushButton>(view, "privacyButton")) {
                 privacy->click();
             }
         }},
        {"marking-manual",
         {},
         [](WorkspaceStore& store, MainView&) { store.setSheet(AppSheet::captureSettings); }},
        {"marking-automatic",
         {},
         [](WorkspaceStore& store, MainView& view) {
             store.setSheet(AppSheet::captureSettings);
             if (auto* automatic = shown<QRadioButton>(view, "automaticMarking")) {
                 automatic->click();
             }
         }},
        {"marking-lightroom",
         {},
         [](WorkspaceStore& store, MainView& view) {
             store.setEditor(PhotoEditor::lightroomClassic);
             store.setSheet(AppSheet::captureSettings);
             if (auto* automatic = shown<QRadioButton>(view, "automaticMarking")) {
                 automatic->click();
             }
         }},
        {"list-names", {}, arrangeListWithNames},
        {"review-banner", {}, arrangeReviewBanner},
        {"undo-bar", prepareUndoBar, arrangeUndoBar},
        {"review-and-undo", prepareReviewAndUndo, arrangeUndoBar},
        {"history-item", {}, arrangeHistoryItem},
        {"intake-drag", {}, arrangeIntakeDrag},
    };
    static const QList<State> withSheets = all + sheetStates();
    return withSheets;
}

const QList<QSize>& viewSizes() {
    static const QList<QSize> sizes{MainView::minimumViewSize, QSize(1120, 850)};
    return sizes;
}

std::unique_ptr<RunningApplication> startInState(const State& state, const QString& root,
                                                 const QString& language) {
    setStandardPreferences(makeMemoryPreferences());
    standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey), language);
    if (state.prepare) {
        state.prepare(root);
    }
    std::unique_ptr<RunningApplication> running = startApplication(root, makeShotServices());
    if (state.arrange) {
        state.arrange(running->store(), running->window().mainView());
    }
    return running;
}

void resizeView(MainWindow& window, QSize viewSize) {
    window.resize(viewSize + QSize(0, window.menuBar()->sizeHint().height()));
}

void settleForPicture() {
    QApplication::processEvents();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace korvane::shots
