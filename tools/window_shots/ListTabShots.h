#pragma once

#include <QString>

#include "tools/window_shots/ShotState.h"

// The list tab's and the history tab's states for window_shots, over the seeded list the
// window's tests use.
namespace korvane::shots {

// A list with imported names: review marks, duplicates, RAW labels.
void arrangeListWithNames(WorkspaceStore& store, MainView& view);
// The same list scrolled to its review banner and action bar.
void arrangeReviewBanner(WorkspaceStore& store, MainView& view);
// The seeded list saved with an undo record of a finished marking run, before the store starts.
void prepareUndoBar(const QString& root);
// The list scrolled to its undo bar.
void arrangeUndoBar(WorkspaceStore& store, MainView& view);
// The history tab with an item chosen.
void arrangeHistoryItem(WorkspaceStore& store, MainView& view);
// Files dragged over the intake panel.
void arrangeIntakeDrag(WorkspaceStore& store, MainView& view);

}  // namespace korvane::shots
