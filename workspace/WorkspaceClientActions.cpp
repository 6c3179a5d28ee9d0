#include "names/NamingFormats.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

bool WorkspaceStore::saveClient(const Client& client) {
    try {
        validateNamingFormats(client.rule);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return false;
    }
    // The trimmed name decides only whether there is a name; the client keeps it as typed.
    if (client.name.trimmed().isEmpty()) {
        setError(localized("クライアント名を入力してください。"));
        return false;
    }
    return commit([&client](Database& next) {
        for (Client& stored : next.clients) {
            if (stored.id == client.id) {
                stored = client;
                return;
            }
        }
        next.clients.append(client);
    });
}

bool WorkspaceStore::deleteClient(const QUuid& clientID) {
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_db.clients.size(); ++i) {
        if (m_db.clients.at(i).id == clientID) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        setError(localized("クライアントが見つかりません。"));
        return false;
    }
    const Client removed = m_db.clients.at(index);
    if (!commit([index](Database& next) { next.clients.removeAt(index); })) {
        return false;
    }
    setDeletedClient(DeletedClient{removed, index});
    setStatus(localized("「{0}」をクライアントから削除しました。リストと履歴は残っています。",
                        removed.name));
    return true;
}

std::optional<QUuid> WorkspaceStore::undoDeleteClient() {
    if (!m_deletedClient) {
        return std::nullopt;
    }
    const DeletedClient deleted = *m_deletedClient;
    if (!commit([&deleted](Database& next) {
            for (const Client& stored : next.clients) {
                if (stored.id == deleted.client.id) {
                    throw AppFailure(
                        localized("同じクライアントがあるため、上書きせずに止めました。"));
                }
            }
            next.clients.insert(std::min(deleted.index, next.clients.size()), deleted.client);
        })) {
        return std::nullopt;
    }
    setDeletedClient(std::nullopt);
    setStatus(localized("クライアントの削除を取り消しました。"));
    return deleted.client.id;
}

}  // namespace korvane
