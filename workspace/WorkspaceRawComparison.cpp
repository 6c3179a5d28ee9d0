#include <QPointer>

#include "names/NameEngine.h"
#include "platform/Executor.h"
#include "platform/Panels.h"
#include "records/Localization.h"
#include "workspace/ErrorDescription.h"
#include "workspace/RawFolderListing.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

void WorkspaceStore::compareRawFolder() {
    const std::optional<PhotoList> list = activeList();
    if (!list) {
        return;
    }
    const QUuid listID = list->id;

    const std::optional<QUrl> chosen = runSingleChoicePanel(
        *m_services.panels, singleFolderRequest(localized("RAWフォルダと照合（任意）")));
    if (!chosen) {
        return;
    }
    const QUrl folder = *chosen;

    setBusy(true);
    setProgress(localized("RAWのファイル名を照合しています…"));

    const FolderScanner scan = m_services.scanFolder;
    const QPointer<WorkspaceStore> self(this);
    runInBackground<QList<ReferenceFile>>(
        *m_services.executor,
        [scan, folder] {
            return referenceFiles(folder.toLocalFile(), scan(folder, rawExtensions()));
        },
        [self, listID, folder](QList<ReferenceFile> files) {
            if (!self) {
                return;
            }
            try {
                self->storeRawReference(listID, folder, files);
            } catch (...) {
                self->setError(errorDescription(std::current_exception()));
            }
            self->setBusy(false);
        },
        [self](std::exception_ptr failure) {
            if (!self) {
                return;
            }
            self->setError(errorDescription(failure));
            self->setBusy(false);
        });
}

void WorkspaceStore::storeRawReference(const QUuid& listID, const QUrl& folder,
                                       const QList<ReferenceFile>& files) {
    if (files.isEmpty()) {
        setError(localized("対応するRAWが見つかりません。"));
        return;
    }
    RawReference reference;
    reference.folderName = folderDisplayName(folder.toLocalFile());
    reference.checkedAt = now();
    reference.files = files;
    // The listing belongs to the list it was started for, whichever list is open by now.
    if (updateList(listID, [&reference](PhotoList& target) { target.reference = reference; })) {
        setStatus(localized("RAW {0}件の名前と照合しました。リストの名前は省いていません。",
                            files.size()));
    }
}

}  // namespace korvane
