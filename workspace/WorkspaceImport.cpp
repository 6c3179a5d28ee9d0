#include <QPointer>

#include "names/ListSummaries.h"
#include "platform/Clock.h"
#include "platform/Executor.h"
#include "platform/Panels.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "store/Repository.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

QString importFailure(const QString& description) {
    return localized(
        "追加を完了できませんでした。この回の途中の結果はリストに追加していません。\n{0}",
        description);
}

}  // namespace

void WorkspaceStore::chooseSelectFiles() {
    OpenPanelRequest request;
    request.title = localized("PDF・一覧画像・テキストを選ぶ");
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = true;
    request.allowedContentTypes = {ContentType::pdf, ContentType::image, ContentType::plainText,
                                   ContentType::commaSeparatedText, ContentType::tabSeparatedText};
    if (const std::optional<QList<QUrl>> chosen = m_services.panels->runOpenPanel(request)) {
        importFiles(*chosen, false);
    }
}

void WorkspaceStore::chooseJPEGFolder() {
    const std::optional<QUrl> chosen = runSingleChoicePanel(
        *m_services.panels, singleFolderRequest(localized("返ってきたJPEGフォルダを選ぶ")));
    if (chosen) {
        importFiles({*chosen}, false);
    }
}

void WorkspaceStore::importFiles(const QList<QUrl>& items, bool jpegFilesAsNames) {
    if (m_busy) {
        return;
    }
    const std::optional<PhotoList> list = activeList();
    if (!list || !m_repository) {
        return;
    }
    setBusy(true);
    setProgress(localized("セレクトから名前を読み取っています…"));

    const ImportRunner run = m_services.importItems;
    const NamingRule rule = list->rule;
    const QPointer<WorkspaceStore> self(this);
    runInBackground<ImportResult>(
        *m_services.executor,
        [run, items, rule, jpegFilesAsNames] { return run(items, rule, jpegFilesAsNames); },
        [self, started = *list](ImportResult result) {
            if (self) {
                self->applyImportResult(started, std::move(result));
            }
        },
        [self](std::exception_ptr failure) {
            if (!self) {
                return;
            }
            self->setError(importFailure(errorDescription(failure)));
            self->setBusy(false);
        });
}

void WorkspaceStore::applyImportResult(const PhotoList& started, ImportResult result) {
    try {
        const std::optional<PhotoList> list = activeList();
        if (!list || list->id != started.id || list->rule != started.rule) {
            throw AppFailure(localized("リストが変わりました。もう一度実行してください。"));
        }
        // Copies already stored stay when a later one fails; nothing is added to the list then.
        for (SelectionSource& source : result.sources) {
            // Stored dates keep whole seconds; so does the published list.
            source.importedAt = wholeSeconds(source.importedAt);
            const auto attachment = result.attachments.constFind(source.id);
            if (attachment != result.attachments.cend()) {
                source.storedFile =
                    m_repository->storeAttachment(attachment->bytes, attachment->fileExtension);
            }
        }
    } catch (...) {
        setError(importFailure(errorDescription(std::current_exception())));
        setBusy(false);
        return;
    }

    if (updateList(started.id, [&result](PhotoList& target) {
            target.sources.append(result.sources);
            target.entries.append(result.entries);
        })) {
        const std::optional<PhotoList> updated = listWithID(started.id);
        const qsizetype rows = updated ? rowNames(*updated).size() : 0;
        setStatus(localized("{0}件の名前を追加しました。{1}件のリストになりました。",
                            result.entries.size(), rows));
        if (result.entries.isEmpty()) {
            setError(localized(
                "ファイル名が見つかりませんでした。「取り込んだファイル」で内容と命名形式を確認してください。"));
        }
    }
    setBusy(false);
}

}  // namespace korvane
