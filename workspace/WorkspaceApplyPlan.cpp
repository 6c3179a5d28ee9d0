#include <QHash>
#include <QPointer>
#include <QSet>

#include "editors/CaptureColor.h"
#include "names/ListSummaries.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "workspace/ErrorDescription.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

bool marksSomething(const CaptureMarkingSettings& settings) {
    return settings.automatic && (settings.rating.has_value() || settings.color.has_value());
}

ListHistory selectionHistory(const CapturePlan& plan, const QDateTime& at, const QString& kind,
                             const QString& note) {
    ListHistory item;
    item.at = at;
    item.kind = kind;
    item.names = plan.names;
    item.documentName = plan.snapshot.documentName;
    item.collectionName = plan.snapshot.collectionName;
    item.captureVersion = plan.snapshot.version;
    item.note = note;
    return item;
}

// Adds the item to the list and stamps it; throws "リストを開いてください。" when it is gone.
void appendToList(Database& next, const QUuid& listID, const ListHistory& item,
                  const QDateTime& at) {
    for (PhotoList& list : next.lists) {
        if (list.id == listID) {
            list.history.append(item);
            list.updatedAt = at;
            return;
        }
    }
    throw AppFailure(localized("リストを開いてください。"));
}

LightroomMark targetMark(const LightroomMark& current, const CaptureMarkingSettings& settings,
                         const std::optional<QMap<QString, QString>>& colorLabels) {
    if (!settings.automatic) {
        return current;
    }
    LightroomMark target = current;
    if (settings.rating && !(settings.preserveExisting && current.rating != 0)) {
        target.rating = *settings.rating;
    }
    if (settings.color && !(settings.preserveExisting && !current.label.isEmpty())) {
        const std::optional<QString> key = lightroomColorKey(*settings.color);
        const QString label = key && colorLabels ? colorLabels->value(*key, QString()) : QString();
        if (label.isEmpty()) {
            throw AppFailure(localized("Lightroom Classicのカラー設定を確認してください。"));
        }
        target.label = label;
    }
    return target;
}

}  // namespace

void WorkspaceStore::selectPlan(const CapturePlan& plan) {
    setBusy(true);
    setProgress(localized("{0}で写真を選択しています…", displayName(m_editor)));
    const QPointer<WorkspaceStore> self(this);
    m_services.executor->post([self, plan] {
        if (!self) {
            return;
        }
        self->applyPlan(plan, false, [self](const RunOutcome& outcome) {
            if (!self) {
                return;
            }
            if (outcome.kind == RunOutcome::Kind::done) {
                self->setCapturePlan(std::nullopt);
            } else if (outcome.kind == RunOutcome::Kind::failed) {
                self->setError(outcome.message);
            }
            self->setBusy(false);
        });
    });
}

void WorkspaceStore::applyPlan(const CapturePlan& plan, bool replacementAgreed,
                               const RunCompletion& done) {
    try {
        const std::optional<PhotoList> list = activeList();
        if (m_editor != plan.editor || !list || list->id != plan.listID ||
            rowNames(*list) != plan.names || list->rule != plan.rule) {
            throw AppFailure(localized("リストか連携先が変わりました。もう一度実行してください。"));
        }
        if (plan.editor == PhotoEditor::captureOne) {
            const bool ran = applyInCaptureOne(plan, replacementAgreed);
            done(RunOutcome{ran ? RunOutcome::Kind::done : RunOutcome::Kind::cancelled, {}});
            return;
        }
        applyInLightroom(plan, replacementAgreed, done);
    } catch (...) {
        done(RunOutcome{RunOutcome::Kind::failed, errorDescription(std::current_exception())});
    }
}

bool WorkspaceStore::applyInCaptureOne(const CapturePlan& plan, bool replacementAgreed) {
    const CaptureMarkingSettings settings = markingSettings();
    if (!replacementAgreed &&
        !confirmReplacingUnfinishedRecord(PhotoEditor::captureOne, settings)) {
        return false;
    }
    std::optional<CaptureMarkUndo> record = m_capture.prepareMarkUndo(plan, settings);
    if (record) {
        // Stamped by the store's whole-second clock, so the published record equals the stored.
        record->createdAt = now();
        // On disk before Capture One is touched, so a run that breaks off can still be undone.
        if (const std::optional<QString> failure =
                tryCommit([&record](Database& next) { next.captureMarkUndo = record; })) {
            throw AppFailure(
                localized("復元記録を保存できないため、Capture Oneの変更を止めました。\n") +
                *failure);
        }
    }
    m_capture.selectVariants(plan);
    if (record) {
        m_capture.applyMarkUndo(*record, false);
    }

    const bool marking = marksSomething(settings);
    const qsizetype changes = record ? record->changes.size() : 0;
    const QString summary = settings.markingSummary();
    const QDateTime at = now();
    const ListHistory item =
        marking
            ? selectionHistory(plan, at, localized("Capture Oneで選択・星／カラー付与"),
                               localized("{0}。{1}。変更した写真{2}枚。変更後の値を照合。", summary,
                                         settings.preserveExisting ? localized("既存の評価を保持")
                                                                   : localized("既存の評価も変更"),
                                         changes))
            : selectionHistory(
                  plan, at, localized("Capture Oneで選択"),
                  localized(
                      "選択したバリアントIDを照合して一致を確認。星・カラータグは変更していません。"));
    const std::optional<QString> failure = tryCommit([&](Database& next) {
        appendToList(next, plan.listID, item, at);
        if (record && next.captureMarkUndo && next.captureMarkUndo->id == record->id) {
            next.captureMarkUndo->completed = true;
        }
    });
    if (failure) {
        setError(
            localized(
                "Capture Oneの操作は完了しましたが、履歴を保存できませんでした。復元記録は保持しています。\n") +
            *failure);
        return true;
    }
    setStatus(marking ? localized("{0}枚を選択。{1}枚に{2}を反映しました。", plan.names.size(),
                                  changes, summary)
                      : localized("{0}枚をCapture Oneで選択しました。", plan.names.size()));
    return true;
}

void WorkspaceStore::applyInLightroom(const CapturePlan& plan, bool replacementAgreed,
                                      const RunCompletion& done) {
    const QString recheck = localized("対象をもう一度確認してください。");
    if (!plan.isReady() || !m_lightroomSnapshot || m_lightroomSnapshot->snapshot != plan.snapshot ||
        !m_lightroomSnapshot->marks) {
        throw AppFailure(recheck);
    }
    QHash<QString, LightroomMark> current;
    for (const LightroomResponse::MarkedPhoto& mark : *m_lightroomSnapshot->marks) {
        current.insert(mark.id, LightroomMark{mark.rating, mark.label});
    }
    // Taken once: the history of this run tells what this run did, whatever the settings say
    // once the answer arrives.
    const CaptureMarkingSettings settings = markingSettings();
    QList<LightroomChange> changes;
    const QStringList resolved = plan.resolvedIDs();
    for (const QString& id : resolved) {
        const auto found = current.constFind(id);
        if (found == current.cend()) {
            throw AppFailure(recheck);
        }
        const LightroomMark after = targetMark(*found, settings, m_lightroomSnapshot->colorLabels);
        if (after.rating != found->rating || after.label != found->label) {
            changes.append(LightroomChange{id, *found, after});
        }
    }

    std::optional<QUuid> recordID;
    if (!changes.isEmpty()) {
        if (!replacementAgreed &&
            !confirmReplacingUnfinishedRecord(PhotoEditor::lightroomClassic, settings)) {
            done(RunOutcome{RunOutcome::Kind::cancelled, {}});
            return;
        }
        LightroomUndo record;
        record.id = QUuid::createUuid();
        record.listID = plan.listID;
        record.catalogPath = plan.snapshot.documentID;
        record.catalogName = plan.snapshot.documentName;
        record.completed = false;
        record.createdAt = now();
        record.changes = changes;
        record.validate();
        if (tryCommit([&record](Database& next) { next.lightroomUndo = record; })) {
            throw AppFailure(
                localized("復元記録を保存できないため、Lightroom Classicの変更を止めました。"));
        }
        recordID = record.id;
    }

    const QFuture<LightroomResponse> answer =
        m_lightroom.perform(LightroomRequest::apply(plan.snapshot, resolved, changes));
    whenFinished<LightroomResponse>(answer, [this, plan, settings, recordID, resolved,
                                             done](QFuture<LightroomResponse> finished) {
        try {
            const LightroomResponse response = finished.result();
            const QStringList selected = response.selectedIDs.value_or(QStringList());
            if (!response.selectedIDs || selected.size() != resolved.size() ||
                QSet<QString>(selected.cbegin(), selected.cend()) !=
                    QSet<QString>(resolved.cbegin(), resolved.cend())) {
                throw AppFailure(localized("Lightroom Classicの選択結果を確認できません。"));
            }
            const bool marking = marksSomething(settings);
            const QDateTime at = now();
            const ListHistory item =
                marking ? selectionHistory(plan, at,
                                           localized("Lightroom Classicで選択・星／カラー付与"),
                                           settings.markingSummary())
                        : selectionHistory(plan, at, localized("Lightroom Classicで選択"),
                                           localized("星・カラータグは変更していません。"));
            if (tryCommit([&](Database& next) {
                    appendToList(next, plan.listID, item, at);
                    if (recordID && next.lightroomUndo && next.lightroomUndo->id == *recordID) {
                        next.lightroomUndo->completed = true;
                    }
                })) {
                setError(localized(
                    "写真の選択は完了しましたが、履歴を保存できませんでした。復元記録は保持しています。"));
            } else {
                setStatus(localized("{0}枚をLightroom Classicで選択しました。", plan.names.size()));
            }
            done(RunOutcome{RunOutcome::Kind::done, {}});
        } catch (...) {
            done(RunOutcome{RunOutcome::Kind::failed, errorDescription(std::current_exception())});
        }
    });
}

}  // namespace korvane
