#pragma once

#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QUuid>

namespace korvane {

class WorkspaceStore;

// Whether a drag offers something the intake panel takes: at least one local file or folder.
// Text and web links alone are refused, and never highlight the panel.
bool offersLocalFiles(const QMimeData* data);

// Takes or refuses a drop on the intake panel. A taken drop remembers the active list and
// finishes in a step posted to the event loop (`importDroppedItems`), so the list and the busy
// state are checked again after the drag is over. False: refused, with no message.
bool handleDrop(WorkspaceStore& store, const QList<QUrl>& urls);

// The posted step: every URL must be a local file, the list must be the same and the store
// idle; then one import of all of them, in drop order, with their JPEG files taken as names.
void importDroppedItems(WorkspaceStore& store, const QList<QUrl>& urls, const QUuid& listID);

}  // namespace korvane
