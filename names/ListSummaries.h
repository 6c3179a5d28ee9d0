#pragma once

#include <QString>
#include <QStringList>

#include <QList>

#include "records/NameRow.h"
#include "records/NamingRule.h"
#include "records/PhotoList.h"

namespace korvane {

// The distinct active names of a list, in row order: the one definition of a list's names for
// counting, copying, exporting, selection plans and history items.
QStringList rowNames(const PhotoList& list);

// Active entries that repeat a name already in a row.
qsizetype duplicateCount(const PhotoList& list);

// Rows (not entries) that still need review.
qsizetype reviewCount(const PhotoList& list);

// The same three over rows already made by `nameRows` of the list, for callers that need several
// of them at once and would otherwise make the rows once for each.
QStringList rowNames(const QList<NameRow>& rows);
qsizetype duplicateCount(const PhotoList& list, const QList<NameRow>& rows);
qsizetype reviewCount(const QList<NameRow>& rows);

// The display label of a rule, localised.
QString summary(const NamingRule& rule);

// A rule of profile date or custom that stands for the given rule, for the rule editors.
NamingRule convertLegacyRule(const NamingRule& rule);

}  // namespace korvane
