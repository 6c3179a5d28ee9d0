#pragma once

#include <functional>

#include "main_window/sheets/WindowServices.h"

namespace korvane {

class LanguageStore;
class SheetHost;
class WorkspaceStore;

// What every sheet is built with. `dismiss` closes the sheet it was made for and writes its
// closing back to the store once; after the sheet was replaced or closed it does nothing.
struct SheetContext {
    WorkspaceStore& store;
    LanguageStore& language;
    WindowServices services;
    SheetHost& host;
    std::function<void()> dismiss;
};

}  // namespace korvane
