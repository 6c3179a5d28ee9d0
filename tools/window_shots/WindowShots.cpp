// Draws the main window in each of its states and writes one picture per state:
//
//   window_shots OUTDIR [--language ja|en]
//
// Each state is a fresh start of the application on a temporary store folder, over services
// that reach nothing outside the program, shown offscreen at the window's smallest size. Without
// --language both languages are drawn, into OUTDIR/ja and OUTDIR/en.

#include <cstdio>
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "main_window/MainView.h"
#include "platform/Preferences.h"
#include "records/LanguageStore.h"
#include "records/Localization.h"
#include "tools/window_shots/KitPage.h"
#include "tools/window_shots/ListTabShots.h"
#include "tools/window_shots/SheetShots.h"
#include "tools/window_shots/ShotServices.h"
#include "workspace/WorkspaceStore.h"

using namespace korvane;

namespace {

// What a state does to the store folder before the store starts, and to the window after.
struct State {
    const char* name;
    std::function<void(const QString& root)> prepare;
    std::function<void(WorkspaceStore&, MainView&)> arrange;
};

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
        {"list-names", {}, shots::arrangeListWithNames},
        {"review-banner", {}, shots::arrangeReviewBanner},
        {"undo-bar", shots::prepareUndoBar, shots::arrangeUndoBar},
        {"history-item", {}, shots::arrangeHistoryItem},
        {"intake-drag", {}, shots::arrangeIntakeDrag},
    };
    static const QList<State> withSheets = [] {
        QList<State> states = all;
        for (const shots::SheetState& sheet : shots::sheetStates()) {
            states.append({sheet.name, sheet.prepare, sheet.arrange});
        }
        return states;
    }();
    return withSheets;
}

bool save(QWidget& widget, const QString& path) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool saved = widget.grab().save(path, "PNG");
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    return saved;
}

bool drawLanguage(const QString& folder, const QString& code) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return false;
    }
    bool ok = true;
    for (const State& state : states()) {
        setStandardPreferences(makeMemoryPreferences());
        standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey), code);
        QTemporaryDir root;
        if (state.prepare) {
            state.prepare(root.path());
        }
        const std::unique_ptr<RunningApplication> running =
            startApplication(root.path(), shots::makeShotServices());
        MainWindow& window = running->window();
        if (state.arrange) {
            state.arrange(running->store(), window.mainView());
        }
        window.resize(MainView::minimumViewSize + QSize(0, window.menuBar()->sizeHint().height()));
        ok = save(window, QDir(folder).filePath(QString::fromLatin1(state.name) + ".png")) && ok;
    }
    std::unique_ptr<QWidget> kit(shots::makeKitPage());
    kit->resize(MainView::minimumViewSize);
    kit->show();
    ok = save(*kit, QDir(folder).filePath(QStringLiteral("kit.png"))) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the main window in each of its states."));
    parser.addHelpOption();
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("ja or en; both when not given."),
                                            QStringLiteral("language"));
    parser.addOption(languageOption);
    parser.addPositionalArgument(QStringLiteral("OUTDIR"), QStringLiteral("Where to write."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    QStringList languages{QStringLiteral("ja"), QStringLiteral("en")};
    if (parser.isSet(languageOption)) {
        const QString chosen = parser.value(languageOption);
        if (!languages.contains(chosen)) {
            std::fprintf(stderr, "--language takes ja or en\n");
            return 2;
        }
        languages = {chosen};
    }
    const QDir out(parser.positionalArguments().first());
    bool ok = true;
    for (const QString& code : languages) {
        ok = drawLanguage(out.filePath(code), code) && ok;
    }
    return ok ? 0 : 1;
}
