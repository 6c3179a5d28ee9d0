#include <QPointer>

#include "records/AppFailure.h"
#include "records/Localization.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

bool WorkspaceStore::canUndoMarks() const {
    const std::optional<PhotoList> list = activeList();
    if (!list) {
        return false;
    }
    if (m_editor == PhotoEditor::lightroomClassic) {
        return m_db.lightroomUndo && m_db.lightroomUndo->listID == list->id;
    }
    return m_db.captureMarkUndo && m_db.captureMarkUndo->listID == list->id;
}

void WorkspaceStore::undoMarks() {
    if (m_busy || m_storageFailed || !canUndoMarks()) {
        return;
    }
    setBusy(true);
    setProgress(localized("星・カラータグを変更前に戻しています…"));
    const QPointer<WorkspaceStore> self(this);

    if (m_editor == PhotoEditor::captureOne) {
        const CaptureMarkUndo record = *m_db.captureMarkUndo;
        m_services.executor->post([self, record] {
            if (!self) {
                return;
            }
            try {
                self->m_capture.applyMarkUndo(record, true);
                ListHistory item;
                item.kind = localized("星・カラー変更を元に戻す");
                item.documentName = record.documentName;
                item.note =
                    localized("直前の変更{0}枚を記録した値に復元。写真の選択は変更していません。",
                              record.changes.size());
                self->recordUndoOfMarks(record.listID, record.id, PhotoEditor::captureOne, item,
                                        record.changes.size());
            } catch (...) {
                self->setError(errorDescription(std::current_exception()));
            }
            self->setBusy(false);
        });
        return;
    }

    const LightroomUndo record = *m_db.lightroomUndo;
    QFuture<LightroomResponse> answer;
    try {
        answer = m_lightroom.perform(LightroomRequest::undo(record));
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        setBusy(false);
        return;
    }
    whenFinished<LightroomResponse>(answer, [this, record](QFuture<LightroomResponse> finished) {
        try {
            finished.result();
            ListHistory item;
            item.kind = localized("Lightroom Classicの星・カラー変更を元に戻す");
            item.documentName = record.catalogName;
            recordUndoOfMarks(record.listID, record.id, PhotoEditor::lightroomClassic, item,
                              record.changes.size());
        } catch (...) {
            setError(errorDescription(std::current_exception()));
        }
        setBusy(false);
    });
}

void WorkspaceStore::recordUndoOfMarks(const QUuid& listID, const QUuid& recordID,
                                       PhotoEditor editor, const ListHistory& undoItem,
                                       qsizetype changes) {
    ListHistory item = undoItem;
    item.at = now();
    const bool saved = commit([&](Database& next) {
        bool found = false;
        for (PhotoList& list : next.lists) {
            if (list.id == listID) {
                list.history.append(item);
                list.updatedAt = item.at;
                found = true;
                break;
            }
        }
        if (!found) {
            throw AppFailure(localized("リストを開いてください。"));
        }
        // Another run may have put its own record in the slot meanwhile; that one stays.
        if (editor == PhotoEditor::captureOne) {
            if (next.captureMarkUndo && next.captureMarkUndo->id == recordID) {
                next.captureMarkUndo.reset();
            }
        } else if (next.lightroomUndo && next.lightroomUndo->id == recordID) {
            next.lightroomUndo.reset();
        }
    });
    if (saved) {
        setStatus(localized("{0}枚の星・カラータグを変更前に戻しました。", changes));
    }
}

}  // namespace korvane
