#pragma once

#include <functional>

#include <QString>

namespace korvane {
class MainView;
class WorkspaceStore;
}  // namespace korvane

namespace korvane::shots {

// One picture of the window: what goes into the store folder before the store starts, and what
// is done to the store and the window after. Either may be empty.
struct State {
    const char* name;
    std::function<void(const QString& root)> prepare;
    std::function<void(WorkspaceStore&, MainView&)> arrange;
};

}  // namespace korvane::shots
