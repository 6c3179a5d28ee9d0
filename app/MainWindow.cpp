#include "app/MainWindow.h"

#include <QMenuBar>

#include "app/MenuCommands.h"
#include "main_window/MainView.h"
#include "main_window/kit/KitColors.h"
#include "records/Localization.h"

namespace korvane {

MainWindow::MainWindow(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                       QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    m_mainView = new MainView(store, language, services, this);
    setCentralWidget(m_mainView);
    // The view's controls follow the tint, the primary text colour, rather than the accent.
    m_mainView->setPalette(tintedPalette(m_mainView->palette()));
    m_menus = new MenuCommands(*menuBar(), m_mainView->windowActions(), store, language,
                               std::move(services), this);
    // The main view may retitle this window later; the title is the product's name.
    setWindowTitle(localized("コルヴァーネ"));
    // The menu bar sits inside the window here, so it adds its height to the view's.
    resize(MainView::defaultViewSize + QSize(0, menuBar()->sizeHint().height()));
}

MainWindow::~MainWindow() = default;

MainView& MainWindow::mainView() {
    return *m_mainView;
}

MenuCommands& MainWindow::menuCommands() {
    return *m_menus;
}

}  // namespace korvane
