#include "main_window/MainView.h"

#include "records/LanguageStore.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

MainView::MainView(WorkspaceStore& store, LanguageStore& language, WindowServices services,
                   QWidget* parent)
    : QWidget(parent), m_store(store), m_language(language), m_services(std::move(services)) {
    setObjectName(QStringLiteral("mainView"));
    setMinimumSize(980, 740);
}

MainView::~MainView() = default;

void MainView::setAvailableUpdate(std::optional<PellumUpdate> update) {
    m_availableUpdate = std::move(update);
}

}  // namespace korvane
