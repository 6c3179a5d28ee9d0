#include "workspace/WorkspaceStore.h"

#include "names/NameRows.h"
#include "records/Localization.h"
#include "store/DatabaseListEdits.h"
#include "store/Repository.h"
#include "workspace/ErrorDescription.h"

namespace korvane {

namespace {

CaptureOneBridge makeCaptureOneBridge(const WorkspaceServices& services) {
    return CaptureOneBridge(
        services.captureOneHost ? services.captureOneHost : makeStandardScriptHost(),
        services.applicationLocator ? services.applicationLocator : makeSystemApplicationLocator());
}

LightroomBridge makeLightroomBridge(const WorkspaceServices& services) {
    LightroomBridge::Environment environment = services.lightroom;
    if (services.applicationLocator) {
        environment.locator = services.applicationLocator;
    }
    return LightroomBridge(std::move(environment));
}

}  // namespace

WorkspaceStore::WorkspaceStore(const std::optional<QString>& storeURL, WorkspaceServices services,
                               QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_db(Database::init()),
      m_capture(makeCaptureOneBridge(m_services)),
      m_lightroom(makeLightroomBridge(m_services)) {
    if (!m_services.clock) {
        m_services.clock = makeSystemClock();
    }
    if (!m_services.preferences) {
        m_services.preferences = standardPreferences();
    }

    // A store on another folder neither reads nor writes the choice, so a test or a second
    // store never disturbs the user's own.
    if (!storeURL) {
        const QVariant stored = m_services.preferences->value(editorChoiceKey);
        m_editor = stored.typeId() == QMetaType::QString &&
                           stored.toString() == textValue(PhotoEditor::lightroomClassic)
                       ? PhotoEditor::lightroomClassic
                       : PhotoEditor::captureOne;
    }
    m_persistsEditorChoice = !storeURL.has_value();

    try {
        m_repository = std::make_unique<Repository>(storeURL);
    } catch (...) {
        m_storageFailed = true;
        m_error = localized("保存先を用意できませんでした。\n{0}",
                            errorDescription(std::current_exception()));
        return;
    }
    try {
        m_db = m_repository->load();
    } catch (...) {
        m_storageFailed = true;
        m_error = localized(
            "保存データを開けませんでした。上書きを止めています。設定画面から前回の保存へ復元できます。\n{0}",
            errorDescription(std::current_exception()));
    }
}

WorkspaceStore::~WorkspaceStore() = default;

// ---- Published fields

void WorkspaceStore::setTab(MainTab tab) {
    if (m_tab != tab) {
        m_tab = tab;
        emit tabChanged();
    }
}

void WorkspaceStore::setSheet(std::optional<AppSheet> sheet) {
    if (m_sheet != sheet) {
        m_sheet = sheet;
        emit sheetChanged();
    }
}

void WorkspaceStore::setMailDraft(const QString& text) {
    if (m_mailDraft != text) {
        m_mailDraft = text;
        emit mailDraftChanged();
    }
}

void WorkspaceStore::setManualDraft(const QString& text) {
    if (m_manualDraft != text) {
        m_manualDraft = text;
        emit manualDraftChanged();
    }
}

void WorkspaceStore::setCapturePlan(std::optional<CapturePlan> plan) {
    if (m_capturePlan != plan) {
        m_capturePlan = std::move(plan);
        emit capturePlanChanged();
    }
}

void WorkspaceStore::setBusy(bool busy) {
    if (m_busy != busy) {
        m_busy = busy;
        emit busyChanged();
    }
}

void WorkspaceStore::setProgress(const QString& progress) {
    if (m_progress != progress) {
        m_progress = progress;
        emit progressChanged();
    }
}

void WorkspaceStore::setStatus(const QString& status) {
    if (m_status != status) {
        m_status = status;
        emit statusChanged();
    }
}

void WorkspaceStore::setError(std::optional<QString> error) {
    // Announced also when the text repeats: the alert shows each failure anew.
    m_error = std::move(error);
    emit errorChanged();
}

void WorkspaceStore::setSelectedRow(std::optional<QUuid> row) {
    if (m_selectedRow != row) {
        m_selectedRow = row;
        emit selectedRowChanged();
    }
}

void WorkspaceStore::setStorageFailed(bool failed) {
    if (m_storageFailed != failed) {
        m_storageFailed = failed;
        emit storageFailedChanged();
    }
}

void WorkspaceStore::setClearedNames(std::optional<ClearedNames> names) {
    if (m_clearedNames != names) {
        m_clearedNames = std::move(names);
        emit clearedNamesChanged();
    }
}

void WorkspaceStore::setDeletedClient(std::optional<DeletedClient> client) {
    if (m_deletedClient != client) {
        m_deletedClient = std::move(client);
        emit deletedClientChanged();
    }
}

void WorkspaceStore::setEditor(PhotoEditor editor) {
    const bool changed = m_editor != editor;
    m_editor = editor;
    if (changed) {
        emit editorChanged();
    }
    editorDidChange();
}

void WorkspaceStore::editorDidChange() {
    if (m_persistsEditorChoice) {
        m_services.preferences->setValue(editorChoiceKey, textValue(m_editor));
    }
    setCapturePlan(std::nullopt);
    m_lightroomSnapshot.reset();
    setStatus(QString());
}

void WorkspaceStore::publish(Database db) {
    m_db = std::move(db);
    emit dbChanged();
}

// ---- Derived values

std::optional<PhotoList> WorkspaceStore::listWithID(const QUuid& listID) const {
    for (const PhotoList& list : m_db.lists) {
        if (list.id == listID) {
            return list;
        }
    }
    return std::nullopt;
}

std::optional<PhotoList> WorkspaceStore::activeList() const {
    if (!m_db.activeListID) {
        return std::nullopt;
    }
    return listWithID(*m_db.activeListID);
}

std::optional<NameRow> WorkspaceStore::selectedNameRow() const {
    const std::optional<PhotoList> list = activeList();
    if (!list || !m_selectedRow) {
        return std::nullopt;
    }
    for (const NameRow& row : nameRows(list->entries, list->rule.caseSensitive)) {
        if (row.id == *m_selectedRow) {
            return row;
        }
    }
    return std::nullopt;
}

NamingRule WorkspaceStore::ruleWithoutClient() const {
    return m_db.defaultNamingRule.value_or(NamingRule{});
}

QDateTime WorkspaceStore::now() const {
    return m_services.clock->now();
}

std::optional<QString> WorkspaceStore::attachmentURL(const QString& storedName) const {
    if (!m_repository) {
        return std::nullopt;
    }
    try {
        return m_repository->attachmentURL(storedName);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// ---- Window

void WorkspaceStore::present(AppSheet sheet) {
    setSheet(sheet);
}

void WorkspaceStore::openList(const QUuid& listID) {
    const QDateTime openedAt = now();
    if (!commit([&](Database& next) { korvane::openList(next, listID, openedAt); })) {
        return;
    }
    setSelectedRow(std::nullopt);
    setStatus(QString());
    setSheet(std::nullopt);
}

}  // namespace korvane
