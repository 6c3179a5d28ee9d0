/*
 * Defines the strings that the list tab's views set as Qt object names, so that a control can be
 * found by name in the widget tree. Each constant is `inline constexpr`, so many source files can
 * include the header and still share one definition. Lookups match the string and not the
 * constant's identifier, and the two differ in places.
 */
#pragma once

// The object names of the list tab's controls, fixed in one place so the views and their tests
// cannot drift apart.
namespace korvane::list_tab_names {

inline constexpr const char* listWorkspace = "listWorkspace";
inline constexpr const char* listWorkspaceScroller = "listWorkspaceScroller";

// The history tab holds a ListHeader as well, so the names in this group can occur twice in one
// window. A search that means one of them has to start below the right tab.
inline constexpr const char* listHeader = "listHeader";
inline constexpr const char* listTitle = "listTitle";
// The string is longer than the identifier, so a search for "renameButton" finds nothing.
inline constexpr const char* renameButton = "renameListButton";
inline constexpr const char* archivedBadge = "archivedBadge";
inline constexpr const char* clientLabel = "clientLabel";
inline constexpr const char* clientPicker = "clientPicker";

inline constexpr const char* namingRuleButton = "namingRuleButton";
inline constexpr const char* namingRuleSummary = "namingRuleSummary";

inline constexpr const char* intakePanel = "intakePanel";
inline constexpr const char* intakeTitle = "intakeTitle";
inline constexpr const char* dropHint = "dropHint";
inline constexpr const char* localProcessing = "localProcessingNote";
inline constexpr const char* chooseJPEGFolderButton = "chooseJPEGFolderButton";
inline constexpr const char* pasteTextButton = "pasteTextButton";
inline constexpr const char* chooseSelectFilesButton = "chooseSelectFilesButton";

inline constexpr const char* nameTablePanel = "nameTablePanel";
inline constexpr const char* tableTitle = "tableTitle";
inline constexpr const char* rowCount = "rowCount";
inline constexpr const char* duplicateCount = "duplicateCount";
inline constexpr const char* sourcesButton = "sourcesButton";
inline constexpr const char* nameTable = "nameTable";
// The part after the dot marks an entry of the menu named before it. The names belong to QAction
// objects, so they are found as actions and not as widgets.
inline constexpr const char* tableMenu = "nameTableMenu";
inline constexpr const char* tableMenuEdit = "nameTableMenu.edit";
inline constexpr const char* tableMenuExclude = "nameTableMenu.exclude";

inline constexpr const char* listToolbar = "listToolbar";
inline constexpr const char* addManualButton = "addManualNamesButton";
inline constexpr const char* editNameButton = "editNameButton";
inline constexpr const char* excludeRowButton = "excludeRowButton";
inline constexpr const char* clearListButton = "clearListButton";
inline constexpr const char* undoClearButton = "undoClearButton";
// The button and its popup menu are separate objects with separate names; the four entries below
// hang under the menu.
inline constexpr const char* moreButton = "moreButton";
inline constexpr const char* moreMenu = "moreMenu";
inline constexpr const char* compareRawAction = "moreMenu.compareRaw";
inline constexpr const char* clearReferenceAction = "moreMenu.clearReference";
inline constexpr const char* includeAllAction = "moreMenu.includeAll";
inline constexpr const char* exportTextAction = "moreMenu.exportText";

inline constexpr const char* reviewBanner = "reviewBanner";
inline constexpr const char* reviewMessage = "reviewMessage";
inline constexpr const char* showSourcesButton = "showSourcesButton";
inline constexpr const char* markReviewedButton = "markReviewedButton";

inline constexpr const char* actionBar = "actionBar";
inline constexpr const char* selectButton = "selectButton";
inline constexpr const char* editorHint = "editorHint";
inline constexpr const char* markingSettingsButton = "markingSettingsButton";
inline constexpr const char* markingCaption = "markingCaption";
inline constexpr const char* copyListButton = "copyListButton";

inline constexpr const char* undoBar = "undoBar";
inline constexpr const char* undoMarksButton = "undoMarksButton";
inline constexpr const char* undoMarksNote = "undoMarksNote";

}  // namespace korvane::list_tab_names
