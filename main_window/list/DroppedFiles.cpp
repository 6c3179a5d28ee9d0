#include "main_window/list/DroppedFiles.h"

#include <algorithm>

#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

bool isLocalFile(const QUrl& url) {
    return url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty();
}

}  // namespace

bool offersLocalFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), isLocalFile);
}

bool handleDrop(WorkspaceStore& store, const QList<QUrl>& urls) {
    if (store.busy()) {
        return false;
    }
    const std::optional<PhotoList> list = store.activeList();
    if (!list) {
        return false;
    }
    const QUuid listID = list->id;
    if (urls.isEmpty()) {
        return false;
    }
    // The store is the context: the step reads nothing else, so it is safe if the panel that
    // took the drop is gone by the time it runs, and it never runs after the store is.
    QMetaObject::invokeMethod(
        &store, [&store, urls, listID] { importDroppedItems(store, urls, listID); },
        Qt::QueuedConnection);
    return true;
}

void importDroppedItems(WorkspaceStore& store, const QList<QUrl>& urls, const QUuid& listID) {
    if (!std::all_of(urls.begin(), urls.end(), isLocalFile)) {
        store.setError(
            localized("ドロップしたファイルを読み込めませんでした。もう一度追加してください。"));
        return;
    }
    const std::optional<PhotoList> list = store.activeList();
    if (!list || list->id != listID || store.busy()) {
        store.setError(localized("リストが変わりました。もう一度実行してください。"));
        return;
    }
    store.importFiles(urls, true);
}

}  // namespace korvane
