#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "records/NameEntry.h"
#include "records/NameRow.h"
#include "records/NamingRule.h"
#include "records/SelectionSource.h"

namespace korvane {

// The entries of one source, in record order and, within a record, in text order.
QList<NameEntry> makeEntries(const SelectionSource& source, const NamingRule& rule);

// One row per distinct name key among the entries that are not excluded, in the order of their
// first entries.
QList<NameRow> nameRows(const QList<NameEntry>& entries, bool caseSensitive);

// The earliest of several readings of one line when at least two of them give the same names,
// every name has the rule's form and no usable reading disagrees; otherwise nothing.
std::optional<QString> agreedNames(const QStringList& texts, const NamingRule& rule);

}  // namespace korvane
