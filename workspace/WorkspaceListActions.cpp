#include "names/NamingFormats.h"
#include "platform/Panels.h"
#include "records/Localization.h"
#include "store/DatabaseListEdits.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

bool WorkspaceStore::createList(const QString& title, const std::optional<Client>& client) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        setError(localized("リスト名を入力してください。"));
        return false;
    }
    const QDateTime createdAt = now();
    PhotoList list;
    list.title = trimmed;
    list.clientID.reset();
    list.clientName = localized("指定なし");
    list.rule = ruleWithoutClient();
    list.returnFormat = ReturnFormat::jpeg;
    list.createdAt = createdAt;
    list.updatedAt = createdAt;
    list.lastOpenedAt = createdAt;
    if (client) {
        list.clientID = client->id;
        list.clientName = client->name;
        list.rule = client->rule;
        list.returnFormat = client->returnFormat;
    }
    if (!commit([&list](Database& next) {
            next.lists.append(list);
            next.activeListID = list.id;
        })) {
        return false;
    }
    setSelectedRow(std::nullopt);
    setTab(MainTab::list);
    setStatus(QString());
    return true;
}

void WorkspaceStore::confirmNamingFormatChange(const std::optional<QUuid>& clientID) {
    const std::optional<PhotoList> list = activeList();
    if (!list) {
        return;
    }
    std::optional<Client> client;
    if (clientID) {
        for (const Client& candidate : m_db.clients) {
            if (candidate.id == *clientID) {
                client = candidate;
                break;
            }
        }
        if (!client) {
            return;
        }
    }
    const NamingRule rule = client ? client->rule : ruleWithoutClient();

    if (rule != list->rule && !list->entries.isEmpty()) {
        AlertRequest question;
        question.messageText = localized("このリストの命名形式を変更しますか？");
        question.informativeText = localized(
            "今あるファイル名と修正内容は保持します。新しく追加するセレクトに、選んだ設定の形式を使います。");
        question.buttonTitles = {localized("変更する"), localized("キャンセル")};
        if (m_services.panels->runAlert(question) != Panels::firstButtonResponse) {
            return;
        }
        // Results and timers keep running while the alert is open; the answer was given for
        // the list as it was shown.
        if (activeList() != list) {
            return;
        }
    }

    updateList(list->id, [&client, &rule](PhotoList& target) {
        target.clientID = client ? std::optional<QUuid>(client->id) : std::nullopt;
        target.clientName = client ? client->name : localized("指定なし");
        target.rule = rule;
        target.returnFormat = client ? client->returnFormat : ReturnFormat::jpeg;
    });
}

bool WorkspaceStore::saveNamingRule(const NamingRule& rule, bool asDefault) {
    if (m_busy) {
        return false;
    }
    std::optional<PhotoList> list = activeList();
    if (!list) {
        return false;
    }
    try {
        validateNamingFormats(rule);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return false;
    }
    list->rule = rule;
    list->updatedAt = now();
    if (!commit([&list, &rule, asDefault](Database& next) {
            replaceList(next, list->id, *list);
            if (asDefault) {
                next.defaultNamingRule = rule;
            }
        })) {
        return false;
    }
    setCapturePlan(std::nullopt);
    m_lightroomSnapshot.reset();
    setStatus(localized(
        "ファイル名の設定を保存しました。今ある名前はそのまま、新しい取り込みに適用します。"));
    return true;
}

}  // namespace korvane
