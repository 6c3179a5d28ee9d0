#include "app/MainWindow.h"

#include "main_window/MainView.h"
#include "records/Localization.h"

namespace korvane {

MainWindow::MainWindow(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                       QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    m_mainView = new MainView(store, language, std::move(services), this);
    setCentralWidget(m_mainView);
    setWindowTitle(localized("コルヴァーネ"));
}

MainWindow::~MainWindow() = default;

MainView& MainWindow::mainView() {
    return *m_mainView;
}

}  // namespace korvane
