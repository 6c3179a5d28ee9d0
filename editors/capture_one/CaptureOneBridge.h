#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "editors/CaptureMarkBatch.h"
#include "editors/CaptureMarkChange.h"
#include "editors/CaptureMarkUndo.h"
#include "editors/CaptureMarkingSettings.h"
#include "editors/CapturePlan.h"
#include "editors/CaptureSnapshot.h"
#include "platform/ApplicationLocator.h"
#include "platform/ScriptHost.h"
#include "platform/ScriptValue.h"

namespace korvane {

// Drives Capture One with scripts. Holds nothing between calls but the two platform services it
// talks through: every operation builds its scripts afresh, runs them, reads the answers and
// returns or throws AppFailure.
class CaptureOneBridge {
public:
    static inline const QString applicationIdentifier =
        QStringLiteral("com.captureone.captureone16");

    // The platform's own host and locator.
    CaptureOneBridge();
    CaptureOneBridge(std::shared_ptr<ScriptHost> host, std::shared_ptr<ApplicationLocator> locator);

    // Runs one script; its answer, absent when the script returns nothing.
    ScriptValue runScript(const QString& source) const;

    // How values go into a script: a quoted text literal, and a braced list of them.
    static QString appleScriptText(const QString& value);
    static QString appleScriptList(const QStringList& values);

    // The items of a list answer as texts.
    static QStringList stringList(const ScriptValue& value);

    // The installed Capture One's short version, for display; asks the system, never Capture One.
    std::optional<QString> installedVersion() const;

    // What Capture One shows now. Never partial: any failure throws.
    CaptureSnapshot readSnapshot() const;

    // The 1-based place of each requested id among the current ids, in the requested order.
    static QList<int> variantIndices(const QStringList& requestedIDs,
                                     const QStringList& currentIDs);

    // Makes the plan's photos the selection, provided Capture One still shows what the plan was
    // built from; done only once the selection read back equals them.
    void selectVariants(const CapturePlan& plan) const;

    // The marks of the given photos, one per id in their order; the snapshot's document and
    // collection guard the script.
    QList<CaptureMarkState> readMarks(const QStringList& variantIDs,
                                      const CaptureSnapshot& snapshot) const;
    // One photo's entry of a mark-read answer.
    static CaptureMarkState readMarkPair(int place, const ScriptValue& answer);

    // The undo record of a marking run, before anything is written; nothing when no mark is to
    // change or automatic marking is off.
    std::optional<CaptureMarkUndo> prepareMarkUndo(const CapturePlan& plan,
                                                   const CaptureMarkingSettings& settings) const;

    // One guarded write.
    void writeMarkBatch(const CaptureMarkBatch& batch, const CaptureSnapshot& snapshot) const;

    // Carries out a record forward (its `after` marks) or as an undo (its `before` marks), and
    // verifies it; a failure once writing began is rolled back to the marks the run started from.
    void applyMarkUndo(const CaptureMarkUndo& record, bool undo) const;

private:
    std::shared_ptr<ScriptHost> m_host;
    std::shared_ptr<ApplicationLocator> m_locator;

    [[noreturn]] void rollBack(const QString& failure, const CaptureMarkUndo& record,
                               const CaptureSnapshot& snapshot,
                               const QList<CaptureMarkState>& starting) const;
};

// One change per id with its current marks as `before` and the settings' targets as `after`,
// unchanged marks included; paired by position, the shorter list decides.
QList<CaptureMarkChange> targetMarks(const QStringList& variantIDs,
                                     const QList<CaptureMarkState>& current,
                                     const CaptureMarkingSettings& settings);

}  // namespace korvane
