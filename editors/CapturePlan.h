#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "editors/CaptureMatch.h"
#include "editors/CaptureSnapshot.h"
#include "editors/PhotoEditor.h"
#include "model/records/NamingRule.h"
#include "model/records/PhotoList.h"

namespace korvane {

// One selection waiting to be sent to the photo editor: every list name matched against what
// the editor showed. Lives in memory only.
struct CapturePlan {
    // A snapshot's variants by the match key of their names, each group in snapshot order.
    using VariantGroups = QHash<QString, QList<CaptureVariant>>;

    QUuid id;
    PhotoEditor editor = PhotoEditor::captureOne;
    QUuid listID;
    QStringList names;  // the list's row names at build time, in row order
    NamingRule rule;
    CaptureSnapshot snapshot;
    QList<CaptureMatch> matches;  // one per name, in the same order

    // Matches every name of the list; never fails. The editor is always captureOne; whoever
    // read the snapshot from the other editor writes that in.
    static CapturePlan build(const PhotoList& list, const CaptureSnapshot& snapshot);
    static VariantGroups groupVariants(const QList<CaptureVariant>& variants,
                                       const NamingRule& rule);
    static CaptureMatch matchName(const QString& name, const VariantGroups& groups,
                                  const PhotoList& list);

    // The chosen photo of every match that has one, in match order.
    QStringList resolvedIDs() const;
    // At least one match, every match resolved, and no photo chosen twice.
    bool isReady() const;

    bool operator==(const CapturePlan&) const = default;
};

}  // namespace korvane
