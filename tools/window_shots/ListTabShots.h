#pragma once

#include <QString>

#include "tools/window_shots/ShotState.h"

// The list tab's and the history tab's states for window_shots, over the seeded list the
// window's tests use.
namespace korvane::shots {

// A list with imported names, duplicates and RAW labels, all of them reviewed and no notice
// left: no banner.
void arrangeListWithNames(WorkspaceStore& store, MainView& view);
// A list with review marks and an import notice, scrolled to its review banner.
void arrangeReviewBanner(WorkspaceStore& store, MainView& view);
// The reviewed list saved with an undo record of a finished marking run, before the store starts.
void prepareUndoBar(const QString& root);
// The same with the review marks and the notice kept: the banner and the undo bar together.
void prepareReviewAndUndo(const QString& root);
// The list scrolled to its bottom, where the banner and the undo bar are.
void arrangeUndoBar(WorkspaceStore& store, MainView& view);
// The history tab with an item chosen.
void arrangeHistoryItem(WorkspaceStore& store, MainView& view);
// Files dragged over the intake panel.
void arrangeIntakeDrag(WorkspaceStore& store, MainView& view);

}  // namespace korvane::shots
