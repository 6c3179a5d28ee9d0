#include <QPointer>

#include "names/ListSummaries.h"
#include "platform/Panels.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

bool marksSomething(const CaptureMarkingSettings& settings) {
    return settings.automatic && (settings.rating.has_value() || settings.color.has_value());
}

}  // namespace

QString WorkspaceStore::selectButtonTitle() const {
    const CaptureMarkingSettings settings = markingSettings();
    if (marksSomething(settings)) {
        return settings.selectButtonTitle();
    }
    return localized("{0}で選択", displayName(m_editor));
}

QString WorkspaceStore::editorHint() const {
    if (m_editor == PhotoEditor::lightroomClassic) {
        return localized(
            "Lightroom Classicのライブラリ左側で「フォルダー」から対象を選び、フィルターを解除してから押してください。");
    }
    return localized(
        "Capture Oneで、対象の写真が入ったフォルダやアルバムを開いてから押してください。");
}

bool WorkspaceStore::replacesUnfinishedRecord(PhotoEditor editor,
                                              const CaptureMarkingSettings& settings) const {
    if (!marksSomething(settings)) {
        return false;
    }
    return editor == PhotoEditor::lightroomClassic
               ? m_db.lightroomUndo && !m_db.lightroomUndo->completed
               : m_db.captureMarkUndo && !m_db.captureMarkUndo->completed;
}

bool WorkspaceStore::confirmReplacingUnfinishedRecord(PhotoEditor editor,
                                                      const CaptureMarkingSettings& settings) {
    if (!replacesUnfinishedRecord(editor, settings)) {
        return true;
    }
    // The slot holds the only record that can bring back the marks of a run that ended
    // uncertain; a new run would replace it.
    AlertRequest question;
    question.messageText = localized(
        "前回の星・カラー変更は完了していません。続けると、変更前に戻すための記録が新しい記録に置き換わります。");
    question.buttonTitles = {localized("続ける"), localized("キャンセル")};
    return m_services.panels->runAlert(question) == Panels::firstButtonResponse;
}

void WorkspaceStore::prepareSelection() {
    if (m_busy) {
        return;
    }
    std::optional<PhotoList> list = activeList();
    if (!list || rowNames(*list).isEmpty()) {
        return;
    }
    const qsizetype review = reviewCount(*list);
    if (review > 0) {
        AlertRequest question;
        question.messageText = localized("読み取った名前を確認しましたか？");
        question.informativeText = localized(
            "{0}件に読み取りの注意があります。名前と枚数を元のファイルで確認してください。写真の名前と一致しても、読み落としまで検出できるわけではありません。",
            review);
        question.buttonTitles = {localized("確認して選択する"), localized("リストに戻る")};
        if (m_services.panels->runAlert(question) != Panels::firstButtonResponse) {
            return;
        }
    }
    const bool replacementAgreed = replacesUnfinishedRecord(m_editor, markingSettings());
    if (!confirmReplacingUnfinishedRecord(m_editor, markingSettings())) {
        return;
    }
    // The alerts let queued work run; the task starts from what is true once they closed.
    list = activeList();
    if (m_busy || !list || rowNames(*list).isEmpty()) {
        return;
    }
    const PhotoEditor editor = m_editor;
    setBusy(true);
    setProgress(localized("{0}の写真を確認しています…", displayName(editor)));
    const QPointer<WorkspaceStore> self(this);
    m_services.executor->post([self, editor, started = *list, replacementAgreed] {
        if (self) {
            self->readSnapshot(editor, started, replacementAgreed);
        }
    });
}

void WorkspaceStore::readSnapshot(PhotoEditor editor, const PhotoList& list,
                                  bool replacementAgreed) {
    if (editor == PhotoEditor::captureOne) {
        try {
            const CaptureSnapshot snapshot = m_capture.readSnapshot();
            finishPreparing(editor, list, replacementAgreed, snapshot);
        } catch (...) {
            setError(errorDescription(std::current_exception()));
            setBusy(false);
        }
        return;
    }
    QFuture<LightroomResponse> answer;
    try {
        answer = m_lightroom.snapshot();
    } catch (...) {
        setError(errorDescription(std::current_exception()));
        setBusy(false);
        return;
    }
    whenFinished<LightroomResponse>(
        answer, [this, editor, list, replacementAgreed](QFuture<LightroomResponse> done) {
            try {
                const LightroomResponse response = done.result();
                // Kept whole before any test: the apply compares the plan with this answer.
                m_lightroomSnapshot = response;
                if (!response.snapshot) {
                    throw AppFailure(localized(
                        "Lightroom Classicの応答が不完全です。プラグインを確認してください。"));
                }
                finishPreparing(editor, list, replacementAgreed, *response.snapshot);
            } catch (...) {
                setError(errorDescription(std::current_exception()));
                setBusy(false);
            }
        });
}

void WorkspaceStore::finishPreparing(PhotoEditor editor, const PhotoList& list,
                                     bool replacementAgreed, const CaptureSnapshot& snapshot) {
    CapturePlan plan = CapturePlan::build(list, snapshot);
    plan.editor = editor;
    const std::optional<PhotoList> now = activeList();
    if (m_editor != editor || !now || now->id != list.id || rowNames(*now) != rowNames(list)) {
        throw AppFailure(localized("リストが変わりました。もう一度実行してください。"));
    }
    if (!plan.isReady()) {
        setCapturePlan(plan);
        setBusy(false);
        return;
    }
    applyPlan(plan, replacementAgreed, [this](const RunOutcome& outcome) {
        if (outcome.kind == RunOutcome::Kind::failed) {
            setError(outcome.message);
        }
        setBusy(false);
    });
}

}  // namespace korvane
