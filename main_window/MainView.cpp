#include "main_window/MainView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "main_window/ErrorAlert.h"
#include "main_window/SheetRouter.h"
#include "main_window/TitleRow.h"
#include "main_window/WindowActions.h"
#include "main_window/WindowStatusBar.h"
#include "main_window/clients/ClientsView.h"
#include "main_window/history/HistoryView.h"
#include "main_window/kit/Divider.h"
#include "main_window/kit/EmptyState.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/kit/SegmentedControl.h"
#include "main_window/list/ListWorkspace.h"
#include "main_window/sheets/SheetHost.h"
#include "records/LanguageStore.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int tabPickerWidth = 320;

}  // namespace

MainView::MainView(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                   QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_language(language),
      m_services(std::move(services)),
      m_actions(new WindowActions(store, language, this)),
      m_titleRow(new TitleRow(store, *m_actions, this)),
      m_tabPicker(new SegmentedControl(this)),
      m_tabContent(new QWidget(this)),
      m_statusBar(new WindowStatusBar(store, m_services.desktop, this)),
      m_host(nullptr),
      m_router(nullptr) {
    setObjectName(QStringLiteral("mainView"));
    setMinimumSize(minimumViewSize);
    setAutoFillBackground(true);
    // The actions answer their keys wherever this view is shown, menu bar or not.
    for (WindowAction which : WindowActions::all()) {
        addAction(m_actions->action(which));
    }

    m_tabPicker->setObjectName(QStringLiteral("tabPicker"));
    m_tabPicker->setFixedWidth(tabPickerWidth);
    connect(m_tabPicker, &SegmentedControl::activated, this,
            [this](int index) { m_store.setTab(allMainTabs().at(index)); });
    auto* pickerRow = new QHBoxLayout;
    pickerRow->setContentsMargins(0, 0, 0, 16);
    pickerRow->addStretch(1);
    pickerRow->addWidget(m_tabPicker);
    pickerRow->addStretch(1);

    m_tabContent->setObjectName(QStringLiteral("tabContent"));
    auto* contentLayout = new QVBoxLayout(m_tabContent);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleRow);
    layout->addLayout(pickerRow);
    layout->addWidget(new Divider(this));
    layout->addWidget(m_tabContent, 1);
    layout->addWidget(new Divider(this));
    layout->addWidget(m_statusBar);

    // The overlays are made last, so they lie above everything else of the view.
    m_host = new SheetHost(this);
    m_router = new SheetRouter(store, language, m_services, *m_host, this);

    connect(&store, &WorkspaceStore::busyChanged, this, &MainView::refreshGating);
    connect(&store, &WorkspaceStore::storageFailedChanged, this, &MainView::refreshGating);
    connect(&store, &WorkspaceStore::tabChanged, this, &MainView::showTab);
    connect(&store, &WorkspaceStore::dbChanged, this, &MainView::refreshListTab);
    connect(&store, &WorkspaceStore::errorChanged, this, &MainView::followError);
    whenLanguageChanges(language, this, [this] { languageDidChange(); });

    retranslate();
    refreshGating();
    showTab();
    followError();
}

MainView::~MainView() = default;

void MainView::setAvailableUpdate(std::optional<PellumUpdate> update) {
    m_availableUpdate = std::move(update);
    m_statusBar->setAvailableUpdate(m_availableUpdate);
}

void MainView::refreshGating() {
    m_titleRow->setEnabled(!m_store.busy());
    m_tabContent->setEnabled(!m_store.busy() && !m_store.storageFailed());
}

void MainView::showTab() {
    const MainTab tab = m_store.tab();
    const int index = static_cast<int>(allMainTabs().indexOf(tab));
    m_tabPicker->setCurrentIndex(index);
    if (m_shownTabIndex == index) {
        return;
    }
    m_shownTabIndex = index;
    delete m_shownTab;
    m_listTabFilled = false;
    // The clients and history views are made anew on each choice, so they start from their
    // first state (the first client, no history item) as when first shown.
    switch (tab) {
        case MainTab::list:
            m_shownTab = new QWidget(m_tabContent);
            m_shownTab->setObjectName(QStringLiteral("listTab"));
            new QVBoxLayout(m_shownTab);
            m_shownTab->layout()->setContentsMargins(0, 0, 0, 0);
            break;
        case MainTab::clients:
            m_shownTab = new ClientsView(m_store, m_language, m_services, m_tabContent);
            break;
        case MainTab::history:
            m_shownTab = new HistoryView(m_store, m_language, m_tabContent);
            break;
    }
    m_tabContent->layout()->addWidget(m_shownTab);
    refreshListTab();
}

void MainView::refreshListTab() {
    if (m_store.tab() != MainTab::list || !m_shownTab) {
        return;
    }
    const std::optional<PhotoList> list = m_store.activeList();
    const std::optional<QUuid> listID = list ? std::optional<QUuid>(list->id) : std::nullopt;
    if (m_listTabFilled && m_shownListID == listID) {
        return;
    }
    m_listTabFilled = true;
    m_shownListID = listID;
    QLayout* layout = m_shownTab->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!list) {
        auto* empty = new EmptyState(Symbol::checklist, m_shownTab);
        empty->setObjectName(QStringLiteral("emptyListState"));
        empty->setTitle(localized("リストを作成してください"));
        whenLanguageChanges(m_language, empty,
                            [empty] { empty->setTitle(localized("リストを作成してください")); });
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(empty);
        return;
    }
    layout->setContentsMargins(28, 20, 28, 20);
    // The select button triggers the window's action, which holds Ctrl+Return.
    layout->addWidget(new ListWorkspace(m_store, m_language,
                                        m_actions->action(WindowAction::select), m_shownTab));
}

void MainView::followError() {
    const std::optional<QString> error = m_store.error();
    auto* shown = qobject_cast<ErrorAlert*>(m_host->panel(SheetLayer::alert));
    if (!error) {
        m_host->close(SheetLayer::alert);
        return;
    }
    if (shown != nullptr) {
        shown->setMessage(*error);
        return;
    }
    auto* alert = new ErrorAlert([this] { m_store.setError(std::nullopt); });
    alert->setMessage(*error);
    m_host->present(SheetLayer::alert, alert);
}

void MainView::languageDidChange() {
    m_store.setStatus(QString());
    retranslate();
    retitleWindows();
}

void MainView::retranslate() {
    m_titleRow->retranslate();
    QStringList titles;
    for (MainTab tab : allMainTabs()) {
        titles.append(translate(textValue(tab)));
    }
    m_tabPicker->setTitles(titles);
    m_tabPicker->setAccessibleName(localized("画面"));
    m_statusBar->retranslate();
    if (auto* alert = qobject_cast<ErrorAlert*>(m_host->panel(SheetLayer::alert))) {
        alert->retranslate();
    }
}

void MainView::retitleWindows() {
    // Sheets are overlays, not windows, so every titled window left is the application's own.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() == nullptr && !window->windowTitle().isEmpty()) {
            window->setWindowTitle(localized("コルヴァーネ"));
        }
    }
}

}  // namespace korvane
