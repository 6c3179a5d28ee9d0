#include "files/BoundedFiles.h"
#include "platform/AtomicWriter.h"
#include "platform/Panels.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "store/LegacyImport.h"
#include "store/Repository.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr qint64 backupReadLimit = 500'000'000;

}  // namespace

void WorkspaceStore::exportBackup() {
    if (!m_repository) {
        return;
    }
    // After a failed start the published data is the default database: a backup of it, under
    // the usual name, would pass for a backup of the user's data.
    if (m_storageFailed) {
        passesStorageGuard();
        return;
    }
    SavePanelRequest request;
    request.message = localized(
        "取り込んだ本文・PDF・一覧画像を含みます。バックアップは暗号化されないため、保存先・共有先を確認してください。");
    request.proposedFileName = localized("コルヴァーネ_バックアップ.vastrelbackup");
    request.allowedContentTypes = {ContentType::vastrelBackup};
    const std::optional<QUrl> target = m_services.panels->runSavePanel(request);
    if (!target) {
        return;
    }
    if (!target->isLocalFile()) {
        setError(platformWording(PlatformText::fileOnThisComputer));
        return;
    }
    QByteArray bytes;
    try {
        bytes = m_repository->exportBackup(m_db);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    if (const std::optional<AtomicWriteFailure> failure =
            writeFileAtomically(target->toLocalFile(), bytes)) {
        setError(failure->description);
        return;
    }
    setStatus(localized("リスト・クライアント・履歴・取り込んだファイルを保存しました。"));
}

void WorkspaceStore::restoreBackup() {
    // A restore in the middle of a long action would replace the data that action is about to
    // write into, such as the undo record of a marking run.
    if (m_busy || !m_repository) {
        return;
    }
    OpenPanelRequest request;
    request.title = localized("バックアップを復元");
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowsMultipleSelection = false;
    request.allowedContentTypes = {ContentType::vastrelBackup};
    const std::optional<QUrl> chosen = runSingleChoicePanel(*m_services.panels, request);
    if (!chosen) {
        return;
    }
    AlertRequest question;
    question.messageText = localized("バックアップから復元しますか？");
    question.informativeText = localized(
        "現在のデータをバックアップの内容に置き換えます。置き換える前のデータは、アプリの保存場所に復元用バックアップとして残します。");
    question.buttonTitles = {localized("復元する"), localized("キャンセル")};
    if (m_services.panels->runAlert(question) != Panels::firstButtonResponse || m_busy) {
        return;
    }
    Database restored;
    try {
        const QByteArray bytes = ImportService::readFile(*chosen, backupReadLimit);
        restored = m_repository->restoreBackup(bytes, m_db);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    publish(std::move(restored));
    setStorageFailed(false);
    setStatus(localized("バックアップから復元しました。"));
}

void WorkspaceStore::restorePreviousSave() {
    if (m_busy || !m_repository) {
        return;
    }
    Database restored;
    try {
        restored = m_repository->restorePrevious();
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    publish(std::move(restored));
    setStorageFailed(false);
    setError(std::nullopt);
    setStatus(
        localized("前回の保存から復元しました。読めなかったデータも別の名前で保持しています。"));
}

void WorkspaceStore::importFormerData() {
    if (!m_repository || m_busy) {
        return;
    }
    const std::optional<QUrl> chosen = runSingleChoicePanel(
        *m_services.panels,
        singleFolderRequest(localized("以前の「ヴァストレル Zorek データ」フォルダを選ぶ")));
    if (!chosen) {
        return;
    }
    LegacyImportResult imported;
    try {
        imported = importLegacyData(*chosen, *m_repository, m_db);
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        return;
    }
    if (!commit([&imported](Database& next) {
            next.clients.append(imported.clients);
            next.lists.append(imported.lists);
            if (!imported.lists.isEmpty()) {
                next.activeListID = imported.lists.first().id;
            }
        })) {
        return;
    }
    setStatus(localized("以前のZorekから{0}リストを読み込みました。元のデータは変更していません。",
                        imported.lists.size()));
    if (!imported.warnings.isEmpty()) {
        setError(imported.warnings.join(QLatin1Char('\n')));
    }
}

}  // namespace korvane
