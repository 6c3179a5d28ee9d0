#pragma once

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include "workspace/WorkspaceStore.h"

namespace korvane::test {

// A list that shows every state of the list tab at once, for the window's tests and its
// screenshots. Its entries, from three sources "mail", "page.pdf" and "scan.png" (the last with
// a notice):
//   _0928_0001 mail, _0928_0002 page.pdf (to review), _0928_0001 page.pdf (a duplicate),
//   _0928_0003 page.pdf (to review), IMG_0005 mail, img_0005 page.pdf (a duplicate when case is
//   ignored), _0928_0004 mail (excluded), _0928_0006 scan.png, _0928_0007 scan.png (excluded).
// Its RAW reference has one file for _0928_0001, two for _0928_0006 and none for IMG_0005.
// Its history, oldest first: a Capture One selection with a document, a collection and a note;
// a copy with neither; an export whose document has no collection; and a copy of 120 names.
namespace seeded {

inline const QString mail = QStringLiteral("mail");
inline const QString page = QStringLiteral("page.pdf");
inline const QString scan = QStringLiteral("scan.png");
inline const QString notice = QStringLiteral("ページ2の下端は読み取れませんでした。");

// The rows of the seeded list under its case-sensitive rule, in order.
const QStringList& rowNames();
// Its history items' ids, oldest first.
const QList<QUuid>& historyIDs();
// When its history items were recorded, oldest first.
const QList<QDateTime>& historyDates();

}  // namespace seeded

// Fills the store's active list with the seeded entries, sources, reference and history, through
// the store's change path. False when the save failed.
bool seedList(WorkspaceStore& store);

// What a finished marking run in Capture One leaves: the database with an undo record for its
// active list, saved into the store folder at `root`. A store started there shows the undo bar.
void saveWithMarkUndo(Database db, const QString& root);

}  // namespace korvane::test
