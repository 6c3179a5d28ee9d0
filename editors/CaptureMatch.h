#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "editors/CaptureSnapshot.h"

namespace korvane {

// How one list name answers to the photos of a snapshot.
enum class CaptureMatchKind { matched, missing, hidden, ambiguous, multipleVariants };

QString textValue(CaptureMatchKind kind);
std::optional<CaptureMatchKind> captureMatchKindFromText(const QString& text);
// The localised line shown under the name in the plan sheet.
QString message(CaptureMatchKind kind);

// The match of one list name.
struct CaptureMatch {
    QString name;  // as the list's row shows it
    CaptureMatchKind kind = CaptureMatchKind::missing;
    QList<CaptureVariant> candidates;  // snapshot order, hidden ones included
    std::optional<QString> resolvedID;

    bool operator==(const CaptureMatch&) const = default;
};

}  // namespace korvane
