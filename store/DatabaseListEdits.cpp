#include "store/DatabaseListEdits.h"

#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

void replaceList(Database& database, const std::optional<QUuid>& listID, const PhotoList& list) {
    if (listID) {
        for (PhotoList& stored : database.lists) {
            if (stored.id == *listID) {
                stored = list;
                return;
            }
        }
    }
    throw AppFailure(localized("リストを開いてください。"));
}

void openList(Database& database, const QUuid& listID, const QDateTime& openedAt) {
    for (PhotoList& stored : database.lists) {
        if (stored.id == listID) {
            stored.lastOpenedAt = openedAt;
            database.activeListID = listID;
            return;
        }
    }
    throw AppFailure(localized("リストが見つかりません。"));
}

}  // namespace korvane
