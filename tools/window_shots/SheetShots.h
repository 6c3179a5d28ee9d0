#pragma once

#include <functional>

#include <QList>
#include <QString>

namespace korvane {
class MainView;
class WorkspaceStore;
}  // namespace korvane

namespace korvane::shots {

// One picture of a sheet: what goes into the store folder before the start, and what is done
// to the window after it.
struct SheetState {
    const char* name;
    std::function<void(const QString& root)> prepare;
    std::function<void(WorkspaceStore&, MainView&)> arrange;
};

// The sheets over realistic data (the tests' samples). Empty when the tests are not built.
QList<SheetState> sheetStates();

}  // namespace korvane::shots
