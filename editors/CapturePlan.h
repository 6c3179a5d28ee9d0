#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "editors/CaptureMatch.h"
#include "editors/CaptureSnapshot.h"
#include "editors/PhotoEditor.h"
#include "records/NamingRule.h"
#include "records/PhotoList.h"

namespace korvane {

// One selection waiting to be sent to the photo editor: every list name matched against what
// the editor showed. Lives in memory only.
struct CapturePlan {
    // A snapshot's variants by the match key of their names, each group in snapshot order.
    // Groups are chains of indices into the variants, so that grouping a large session costs
    // one hash entry per distinct name and no list per group.
    class VariantGroups {
    public:
        VariantGroups(const QList<CaptureVariant>& variants, const NamingRule& rule);
        // The variants whose names have this key, in snapshot order; empty when none has.
        QList<CaptureVariant> group(const QString& key) const;

    private:
        struct Chain {
            qsizetype first = -1;
            qsizetype last = -1;
        };
        QList<CaptureVariant> m_variants;
        QHash<QString, Chain> m_chains;
        QList<qsizetype> m_next;  // the next index of the same group, or -1
    };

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
    static CaptureMatch matchName(const QString& name, const VariantGroups& groups,
                                  const PhotoList& list);

    // The chosen photo of every match that has one, in match order.
    QStringList resolvedIDs() const;
    // At least one match, every match resolved, and no photo chosen twice.
    bool isReady() const;

    bool operator==(const CapturePlan&) const = default;
};

}  // namespace korvane
