#include "records/Localization.h"
#include "store/DatabaseListEdits.h"
#include "store/Repository.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

QString storageGuardText() {
    return localized("保存に問題があるため、変更を止めています。設定画面で復元してください。");
}

}  // namespace

bool WorkspaceStore::passesStorageGuard() {
    if (m_storageFailed || !m_repository) {
        setError(storageGuardText());
        return false;
    }
    return true;
}

std::optional<QString> WorkspaceStore::saveAndPublish(Database next) {
    try {
        m_repository->save(next);
    } catch (...) {
        // A failed save leaves storage usable: the next change simply tries again.
        return errorDescription(std::current_exception());
    }
    publish(std::move(next));
    return std::nullopt;
}

std::optional<QString> WorkspaceStore::tryCommit(const std::function<void(Database&)>& change) {
    if (m_storageFailed || !m_repository) {
        return storageGuardText();
    }
    Database next = m_db;
    try {
        change(next);
    } catch (...) {
        return errorDescription(std::current_exception());
    }
    return saveAndPublish(std::move(next));
}

bool WorkspaceStore::commit(const std::function<void(Database&)>& change) {
    if (const std::optional<QString> failure = tryCommit(change)) {
        setError(*failure);
        return false;
    }
    return true;
}

bool WorkspaceStore::updateList(const std::optional<QUuid>& listID,
                                const std::function<void(PhotoList&)>& change) {
    const std::optional<QUuid> targetID = listID ? listID : m_db.activeListID;
    std::optional<PhotoList> list = targetID ? listWithID(*targetID) : std::nullopt;
    if (!list) {
        setError(localized("リストを開いてください。"));
        return false;
    }
    // The change runs before the guard, so a change that cannot be made says so itself even
    // while storage has failed.
    try {
        change(*list);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return false;
    }
    list->updatedAt = now();
    if (!passesStorageGuard()) {
        return false;
    }
    Database next = m_db;
    try {
        replaceList(next, targetID, *list);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return false;
    }
    if (const std::optional<QString> failure = saveAndPublish(std::move(next))) {
        setError(*failure);
        return false;
    }
    return true;
}

bool WorkspaceStore::setArchived(const std::optional<QUuid>& listID, bool archived) {
    return updateList(listID, [archived](PhotoList& list) { list.archived = archived; });
}

bool WorkspaceStore::appendHistory(const std::optional<QUuid>& listID, const QString& kind,
                                   const QStringList& names) {
    ListHistory item;
    item.at = now();
    item.kind = kind;
    item.names = names;
    return updateList(listID, [&item](PhotoList& list) { list.history.append(item); });
}

bool WorkspaceStore::excludeEntries(const std::optional<QUuid>& listID,
                                    const QSet<QUuid>& entryIDs) {
    return updateList(listID, [&entryIDs](PhotoList& list) {
        for (NameEntry& entry : list.entries) {
            if (entryIDs.contains(entry.id)) {
                entry.excluded = true;
            }
        }
    });
}

bool WorkspaceStore::clearReference(const std::optional<QUuid>& listID) {
    return updateList(listID, [](PhotoList& list) { list.reference.reset(); });
}

bool WorkspaceStore::includeAllNames(const std::optional<QUuid>& listID) {
    return updateList(listID, [](PhotoList& list) {
        for (NameEntry& entry : list.entries) {
            entry.excluded = false;
        }
    });
}

bool WorkspaceStore::markAllReviewed(const std::optional<QUuid>& listID) {
    return updateList(listID, [](PhotoList& list) {
        for (NameEntry& entry : list.entries) {
            if (!entry.excluded) {
                entry.needsReview = false;
            }
        }
    });
}

}  // namespace korvane
