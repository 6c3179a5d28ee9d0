#include "main_window/TabPlaceholders.h"

#include <QLabel>
#include <QVBoxLayout>

#include "main_window/ClientsView.h"
#include "main_window/kit/KitFonts.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

QWidget* placeholder(const QString& name, const QString& heading, QWidget* parent) {
    auto* pane = new QWidget(parent);
    pane->setObjectName(name);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!heading.isEmpty()) {
        auto* label = new QLabel(heading, pane);
        label->setTextFormat(Qt::PlainText);
        label->setFont(kitFont(TextStyle::title2, label->font()));
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return pane;
}

}  // namespace

QWidget* makeListWorkspace(WorkspaceStore& store, LanguageStore&, const WindowServices&,
                           QWidget* parent) {
    const std::optional<PhotoList> list = store.activeList();
    // The list's title is data, shown as stored.
    return placeholder(QStringLiteral("listWorkspace"), list ? list->title : QString(), parent);
}

QWidget* makeClientsView(WorkspaceStore& store, LanguageStore& language,
                         const WindowServices& services, QWidget* parent) {
    return new ClientsView(store, language, services, parent);
}

QWidget* makeHistoryView(WorkspaceStore&, LanguageStore&, const WindowServices&, QWidget* parent) {
    return placeholder(QStringLiteral("historyView"), QString(), parent);
}

}  // namespace korvane
