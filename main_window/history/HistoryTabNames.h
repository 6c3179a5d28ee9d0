#pragma once

// The object names of the history tab's controls, fixed in one place so the view and its tests
// cannot drift apart.
namespace korvane::history_tab_names {

inline constexpr const char* historyView = "historyView";
inline constexpr const char* historyOpenListButton = "historyOpenListButton";
inline constexpr const char* historyCaption = "historyCaption";
inline constexpr const char* historyList = "historyList";
inline constexpr const char* historyEmptyDetail = "historyEmptyDetail";
inline constexpr const char* historyDetail = "historyDetail";
inline constexpr const char* historyKind = "historyKind";
inline constexpr const char* historyDocument = "historyDocument";
inline constexpr const char* historyNames = "historyNames";
inline constexpr const char* historyNote = "historyNote";
inline constexpr const char* historyCopyButton = "historyCopyButton";

}  // namespace korvane::history_tab_names
