#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "store/Database.h"

namespace korvane {

// Which lists the catalogue shows; any other stored value filters like `active`.
enum class CatalogScope { active, archived, all };

// One list as the catalogue shows and searches it, made once per change of the database so
// that a keystroke folds only the search.
struct CatalogEntry {
    QUuid id;
    QString title;
    QString clientName;
    QDateTime updatedAt;
    QDateTime recency;         // the later of updatedAt and lastOpenedAt
    qsizetype photoCount = 0;  // the list's distinct names
    bool archived = false;
    QString folded;  // title, one space and client name, folded for searching
};

QList<CatalogEntry> catalogEntries(const Database& db);

// The search split into folded words at white space, empty pieces dropped.
QStringList catalogSearchWords(const QString& search);

// The entries of the scope that hold every word, latest use first, ties in stored order.
QList<CatalogEntry> filteredCatalog(const QList<CatalogEntry>& entries, const QStringList& words,
                                    CatalogScope scope);

// A stable sort, latest recency first.
void sortByRecency(QList<CatalogEntry>& entries);

}  // namespace korvane
