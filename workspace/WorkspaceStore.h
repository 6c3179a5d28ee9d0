#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "editors/CapturePlan.h"
#include "editors/LightroomResponse.h"
#include "editors/PhotoEditor.h"
#include "editors/capture_one/CaptureOneBridge.h"
#include "editors/lightroom/LightroomBridge.h"
#include "records/Client.h"
#include "records/NameRow.h"
#include "records/NamingRule.h"
#include "records/PhotoList.h"
#include "records/RawReference.h"
#include "store/Database.h"
#include "workspace/AppSheet.h"
#include "workspace/WorkspaceServices.h"

namespace korvane {

class Repository;

// The one state object of the application: the saved database, the state of the window, and
// every user action. Lives on the main thread. Every change of stored data goes through the
// change path: the action's checks, the storage guard, the change on a copy, the save, and only
// then the new `db` and the action's follow-up state.
//
// The actions are spread over several source files of this class, one per group of actions.
class WorkspaceStore final : public QObject {
    Q_OBJECT

public:
    // What the last clear of a list excluded, for its undo.
    struct ClearedNames {
        QUuid listID;
        QSet<QUuid> entryIDs;
        bool operator==(const ClearedNames&) const = default;
    };

    // The client removed last and where it stood, for its undo.
    struct DeletedClient {
        Client client;
        qsizetype index = 0;
        bool operator==(const DeletedClient&) const = default;
    };

    static inline const QString editorChoiceKey = QStringLiteral("KorvanePhotoEditor");

    // `storeURL` none: the default store folder, and the editor choice kept in the user
    // defaults. Construction never fails; a store whose storage failed refuses every change.
    explicit WorkspaceStore(const std::optional<QString>& storeURL, WorkspaceServices services,
                            QObject* parent = nullptr);
    ~WorkspaceStore() override;

    // ---- Published fields

    Database db() const { return m_db; }
    MainTab tab() const { return m_tab; }
    void setTab(MainTab tab);
    std::optional<AppSheet> sheet() const { return m_sheet; }
    void setSheet(std::optional<AppSheet> sheet);
    QString mailDraft() const { return m_mailDraft; }
    void setMailDraft(const QString& text);
    QString manualDraft() const { return m_manualDraft; }
    void setManualDraft(const QString& text);
    std::optional<CapturePlan> capturePlan() const { return m_capturePlan; }
    void setCapturePlan(std::optional<CapturePlan> plan);
    bool busy() const { return m_busy; }
    QString progress() const { return m_progress; }
    QString status() const { return m_status; }
    // Also cleared by the window when the interface language changes.
    void setStatus(const QString& status);
    std::optional<QString> error() const { return m_error; }
    void setError(std::optional<QString> error);
    std::optional<QUuid> selectedRow() const { return m_selectedRow; }
    void setSelectedRow(std::optional<QUuid> row);
    bool storageFailed() const { return m_storageFailed; }
    std::optional<ClearedNames> clearedNames() const { return m_clearedNames; }
    PhotoEditor editor() const { return m_editor; }
    // Runs editorDidChange after every assignment, also when the value stays the same.
    void setEditor(PhotoEditor editor);
    std::optional<DeletedClient> deletedClient() const { return m_deletedClient; }

    bool persistsEditorChoice() const { return m_persistsEditorChoice; }
    bool hasRepository() const { return m_repository != nullptr; }

    // ---- What the settings show, read anew on every call

    // The repository's folder; none when the store has no repository.
    std::optional<QString> storeFolder() const;
    // The editor application's version text, found through the store's own locator.
    std::optional<QString> installedVersion(PhotoEditor editor) const;
    // Where the Lightroom Classic plug-in was saved last, as one line for the photographer.
    QString lightroomPluginLocationText() const;
    // The moment by the store's clock, for what the window shows as today.
    QDateTime now() const;
    // Where a stored file of a source lies; none without a repository or for a name the
    // repository refuses.
    std::optional<QString> attachmentURL(const QString& storedName) const;

    // ---- Derived values, computed on every read; each is a copy

    std::optional<PhotoList> activeList() const;
    std::optional<NameRow> selectedNameRow() const;
    bool canUndoClear() const;

    // ---- Window

    void present(AppSheet sheet);
    void openList(const QUuid& listID);

    // ---- The change path of one list (none: the active list)

    // True exactly when the changed database was saved and published; otherwise `error` says
    // why and `db` is unchanged.
    bool updateList(const std::optional<QUuid>& listID,
                    const std::function<void(PhotoList&)>& change);
    bool setArchived(const std::optional<QUuid>& listID, bool archived);
    bool appendHistory(const std::optional<QUuid>& listID, const QString& kind,
                       const QStringList& names);
    bool excludeEntries(const std::optional<QUuid>& listID, const QSet<QUuid>& entryIDs);
    bool clearReference(const std::optional<QUuid>& listID = std::nullopt);
    bool includeAllNames(const std::optional<QUuid>& listID = std::nullopt);
    bool markAllReviewed(const std::optional<QUuid>& listID = std::nullopt);

    // ---- Lists

    bool createList(const QString& title, const std::optional<Client>& client);
    void confirmNamingFormatChange(const std::optional<QUuid>& clientID);
    bool saveNamingRule(const NamingRule& rule, bool asDefault);

    // ---- Names

    bool addText(const QString& text, bool manual);
    // For a draft before it grows: false, with the limit's error set, when a text of
    // `utf8Bytes` is more than `addText` takes.
    bool admitsTextOfSize(qsizetype utf8Bytes);
    bool correctName(const NameRow& row, const QString& name, bool confirmed);
    void excludeSelectedRow();
    void clearList();
    void undoClear();

    // ---- Import

    void chooseSelectFiles();
    void chooseJPEGFolder();
    // Starts reading the items into the active list and returns at once.
    void importFiles(const QList<QUrl>& items, bool jpegFilesAsNames);

    // ---- RAW folder comparison

    void compareRawFolder();

    // ---- Clients

    bool saveClient(const Client& client);
    bool deleteClient(const QUuid& clientID);
    std::optional<QUuid> undoDeleteClient();

    // ---- Copying and exporting

    // `names` none: the active list's row names.
    void copyNames(const std::optional<QStringList>& names, const QString& kind);
    void exportNamesText();

    // ---- Backups, restores and former data

    void exportBackup();
    void restoreBackup();
    void restorePreviousSave();
    void importFormerData();

    // ---- Marking settings and the plug-in

    // The chosen editor's stored settings, or the defaults.
    CaptureMarkingSettings markingSettings() const;
    bool saveMarkingSettings(const CaptureMarkingSettings& settings);
    void saveLightroomPlugin();

    // ---- Selections in the photo editor

    // Reads what the chosen editor shows and selects the list's photos there, at once when
    // every name has a photo of its own, else after the plan waits in `capturePlan`.
    void prepareSelection();
    // The plan sheet's confirmation, with the sheet's copy of the plan.
    void selectPlan(const CapturePlan& plan);
    QString selectButtonTitle() const;
    QString editorHint() const;
    bool canUndoMarks() const;
    void undoMarks();

signals:
    void dbChanged();
    void tabChanged();
    void sheetChanged();
    void mailDraftChanged();
    void manualDraftChanged();
    void capturePlanChanged();
    void busyChanged();
    void progressChanged();
    void statusChanged();
    void errorChanged();
    void selectedRowChanged();
    void storageFailedChanged();
    void clearedNamesChanged();
    void editorChanged();
    void deletedClientChanged();

private:
    // The storage guard: false (with its message in `error`) while changes are refused.
    bool passesStorageGuard();
    // The inline form of the change path, for changes beyond one existing list. The action's
    // own checks have run; follow-up state may be set only when this returns true.
    bool commit(const std::function<void(Database&)>& change);
    // The same, giving the failure text instead of setting `error`.
    std::optional<QString> tryCommit(const std::function<void(Database&)>& change);
    // Saves `next` and publishes it, or gives the failure's description.
    std::optional<QString> saveAndPublish(Database next);
    void publish(Database db);

    void editorDidChange();
    void setBusy(bool busy);
    void setProgress(const QString& progress);
    void setStorageFailed(bool failed);
    void setClearedNames(std::optional<ClearedNames> names);
    void setDeletedClient(std::optional<DeletedClient> client);

    std::optional<PhotoList> listWithID(const QUuid& listID) const;
    NamingRule ruleWithoutClient() const;
    // How a selection run ended. `cancelled`: the photographer stopped it, with no message.
    struct RunOutcome {
        enum class Kind { done, failed, cancelled };
        Kind kind = Kind::done;
        QString message;
    };
    using RunCompletion = std::function<void(const RunOutcome&)>;

    // `replacementAgreed`: the photographer already agreed in this action to replace an
    // unfinished undo record, so a plan applied at once does not ask again.
    void readSnapshot(PhotoEditor editor, const PhotoList& list, bool replacementAgreed);
    void finishPreparing(PhotoEditor editor, const PhotoList& list, bool replacementAgreed,
                         const CaptureSnapshot& snapshot);
    // Calls `done` exactly once, at once or after the editor answered.
    void applyPlan(const CapturePlan& plan, bool replacementAgreed, const RunCompletion& done);
    // False when the photographer cancelled.
    bool applyInCaptureOne(const CapturePlan& plan, bool replacementAgreed);
    void applyInLightroom(const CapturePlan& plan, bool replacementAgreed,
                          const RunCompletion& done);
    // Asks before a marking run replaces an undo record whose run did not finish; false to stop.
    // Whether a run with these settings would replace an unfinished undo record of the editor.
    bool replacesUnfinishedRecord(PhotoEditor editor, const CaptureMarkingSettings& settings) const;
    bool confirmReplacingUnfinishedRecord(PhotoEditor editor,
                                          const CaptureMarkingSettings& settings);
    void recordUndoOfMarks(const QUuid& listID, const QUuid& recordID, PhotoEditor editor,
                           const ListHistory& item, qsizetype changes);
    // Runs `done` on this thread once the future finished, unless the store is gone by then.
    template <typename T>
    void whenFinished(const QFuture<T>& future, std::function<void(QFuture<T>)> done);

    void applyImportResult(const PhotoList& started, ImportResult result);
    void storeRawReference(const QUuid& listID, const QUrl& folder,
                           const QList<ReferenceFile>& files);

    WorkspaceServices m_services;

    Database m_db;
    MainTab m_tab = MainTab::list;
    std::optional<AppSheet> m_sheet;
    QString m_mailDraft;
    QString m_manualDraft;
    std::optional<CapturePlan> m_capturePlan;
    bool m_busy = false;
    QString m_progress;
    QString m_status;
    std::optional<QString> m_error;
    std::optional<QUuid> m_selectedRow;
    bool m_storageFailed = false;
    std::optional<ClearedNames> m_clearedNames;
    std::unique_ptr<Repository> m_repository;
    CaptureOneBridge m_capture;
    LightroomBridge m_lightroom;
    bool m_persistsEditorChoice = false;
    PhotoEditor m_editor = PhotoEditor::captureOne;
    // The answer the waiting plan was built from; dropped with the plan.
    std::optional<LightroomResponse> m_lightroomSnapshot;
    std::optional<DeletedClient> m_deletedClient;
};

template <typename T>
void WorkspaceStore::whenFinished(const QFuture<T>& future, std::function<void(QFuture<T>)> done) {
    auto* watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->future());
    });
    watcher->setFuture(future);
}

}  // namespace korvane
