#pragma once

#include <QList>
#include <QString>
#include <QUuid>

namespace korvane {

// One row of a list's name table: the entries sharing one normalised name. Built in memory
// only, never stored, so it has no JSON form.
struct NameRow {
    QUuid id;  // the id of the row's first entry
    QString name;
    QList<QUuid> entryIDs;
    QList<QUuid> sourceIDs;
    bool needsReview = false;

    bool operator==(const NameRow& other) const;
};

}  // namespace korvane
