#pragma once

#include <optional>

#include <QDateTime>
#include <QUuid>

#include "records/PhotoList.h"
#include "store/Database.h"

namespace korvane {

// Puts `list` in place of the first list with the id, keeping its position. Throws AppFailure
// "リストを開いてください。" when no list has the id, or no id is given.
void replaceList(Database& database, const std::optional<QUuid>& listID, const PhotoList& list);

// Makes the first list with the id the active one and stamps its `lastOpenedAt`; `updatedAt`
// stays. Throws AppFailure "リストが見つかりません。" when no list has the id.
void openList(Database& database, const QUuid& listID, const QDateTime& openedAt);

}  // namespace korvane
