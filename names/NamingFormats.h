#pragma once

#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

#include "records/NamingRule.h"
#include "records/PhotoList.h"
#include "records/RawReference.h"

namespace korvane {

// Throws AppFailure when a custom rule's formats may not be saved; built-in profiles always pass.
void validateNamingFormats(const NamingRule& rule);

// Up to three example file names for the rule being edited.
QStringList namingExamples(const NamingRule& rule);

// The name keys of one RAW listing, counted once, for labelling every row of a name table.
class RawNameIndex {
public:
    RawNameIndex(const RawReference& reference, bool caseSensitive);

    // How many files of the listing have the name's key.
    int count(const QString& name) const;
    // "一致", "RAWに同名あり" or "RAWに名前なし", localised.
    QString label(const QString& name) const;

private:
    bool m_caseSensitive;
    QHash<QString, int> m_counts;
};

// The status beside a name row: nothing when the list has no RAW listing.
std::optional<QString> rawMatchLabel(const QString& name, const PhotoList& list);

}  // namespace korvane
